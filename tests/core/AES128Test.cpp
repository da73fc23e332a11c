/*
 * Checks AES-128 against published vectors first, on single blocks and then in ECB and CBC mode,
 * and goes on to properties that the vectors leave open: padding at each length, in-place use, key
 * sizes and rejected input. The helpers turn hex text into byte vectors and move them in and out
 * of the heap blocks that the mode functions take. Expected padding blocks are built with the raw
 * block cipher, so the mode tests rely on the block test passing. Each test sets up its own keys
 * and buffers, and they share nothing but the constant vectors.
 */
#include "core/AES128.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Vantor::AES128;
using Bytes = Vantor::HeapBlock<unsigned char>;

namespace
{
// Reads two digits per byte, so "2b7e" gives 0x2b, 0x7e. A trailing single digit is dropped, and
// std::stoi throws on a pair that does not start with a hex digit.
std::vector<unsigned char> fromHex (const std::string& hex)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back ((unsigned char)std::stoi (hex.substr (i, 2), nullptr, 16));
    return out;
}

// Resizes the block to exactly the given bytes, replacing what it held. The copy is skipped for an
// empty vector, whose data() may be null.
void fill (Bytes& block, const std::vector<unsigned char>& bytes)
{
    block.reallocate ((std::int64_t)bytes.size());
    if (!bytes.empty())
        std::memcpy (block.getData(), bytes.data(), bytes.size());
}

void fillHex (Bytes& block, const std::string& hex)
{
    fill (block, fromHex (hex));
}

// Copies the block into a vector so that a comparison covers length and bytes together.
std::vector<unsigned char> contents (const Bytes& block)
{
    return std::vector<unsigned char> (block.getData(), block.getData() + block.getCount());
}

const char* const spKey = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const spPlain = "6bc1bee22e409f96e93d7e117393172a"
                            "ae2d8a571e03ac9c9eb76fac45af8e51"
                            "30c81c46a35ce411e5fbc1191a0a52ef"
                            "f69f2445df4f9b17ad2b417be66c3710";
const char* const spIV = "000102030405060708090a0b0c0d0e0f";
} // namespace

TEST (AES128, BlockCipherMatchesFipsVectors)
{
    struct Case
    {
        const char *key, *plain, *cipher;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    };
    // Decryption starts from the block just encrypted and uses the same schedule, so one expansion
    // has to serve both directions.
    for (const auto& c : cases)
    {
        unsigned char schedule[AES128::scheduleSize];
        AES128::expandKey (fromHex (c.key).data(), schedule);
        auto state = fromHex (c.plain);
        AES128::encryptBlock (state.data(), schedule);
        EXPECT_EQ (state, fromHex (c.cipher));
        AES128::decryptBlock (state.data(), schedule);
        EXPECT_EQ (state, fromHex (c.plain));
    }

    // Last round key of the standard's key-expansion example.
    unsigned char schedule[AES128::scheduleSize];
    AES128::expandKey (fromHex (spKey).data(), schedule);
    // The schedule holds eleven round keys of 16 bytes, so the last one starts at 10 * 16 = 160.
    EXPECT_EQ (std::vector<unsigned char> (schedule + 160, schedule + 176),
               fromHex ("d014f9a8c9ee2589e13f0cc8b6630ca6"));
}

TEST (AES128, ModesMatchSp80038aVectorsFollowedByAPaddingBlock)
{
    Bytes key, iv, plain, ecb, cbc, back;
    fillHex (key, spKey);
    fillHex (iv, spIV);
    fillHex (plain, spPlain);

    AES128::encryptECB (plain, ecb, key);
    // The plain text is four whole blocks, 64 bytes, and padding still adds a fifth: 64 + 16 = 80.
    // The published vectors have no padding, so only the first 64 bytes are compared with them.
    ASSERT_EQ (ecb.getCount(), 80);
    EXPECT_EQ (std::vector<unsigned char> (ecb.getData(), ecb.getData() + 64),
               fromHex ("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                        "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"));

    ASSERT_TRUE (AES128::encryptCBC (plain, cbc, key, iv));
    ASSERT_EQ (cbc.getCount(), 80);
    EXPECT_EQ (std::vector<unsigned char> (cbc.getData(), cbc.getData() + 64),
               fromHex ("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"));

    // The appended block is sixteen 16s: in ECB on its own, in CBC chained from the last block.
    unsigned char schedule[AES128::scheduleSize];
    AES128::expandKey (key.getData(), schedule);
    std::vector<unsigned char> padBlock (16, 16);
    AES128::encryptBlock (padBlock.data(), schedule);
    EXPECT_EQ (std::vector<unsigned char> (ecb.getData() + 64, ecb.getData() + 80), padBlock);

    padBlock.assign (16, 16);
    // CBC XORs each plain block with the cipher block before it. For the padding block that is the
    // fourth one, bytes 48 to 63.
    for (int i = 0; i < 16; ++i)
        padBlock[(size_t)i] ^= cbc.getData()[48 + i];
    AES128::encryptBlock (padBlock.data(), schedule);
    EXPECT_EQ (std::vector<unsigned char> (cbc.getData() + 64, cbc.getData() + 80), padBlock);

    ASSERT_TRUE (AES128::decryptECB (ecb, back, key));
    EXPECT_EQ (contents (back), fromHex (spPlain));
    ASSERT_TRUE (AES128::decryptCBC (cbc, back, key, iv));
    EXPECT_EQ (contents (back), fromHex (spPlain));
}

TEST (AES128, RoundTripsEveryLengthUpToThreeBlocks)
{
    Bytes key, iv;
    fillHex (key, spKey);
    fillHex (iv, spIV);
    // 0 to 48 covers the empty input, both sides of each block boundary and three full blocks.
    for (int length = 0; length <= 48; ++length)
    {
        std::vector<unsigned char> data ((size_t)length);
        // The length is part of the pattern, so data differs from one round to the next and a
        // stale result in a buffer would not compare equal.
        for (int i = 0; i < length; ++i)
            data[(size_t)i] = (unsigned char)(i * 37 + length);
        Bytes plain, cipher, back;
        fill (plain, data);

        AES128::encryptECB (plain, cipher, key);
        // Padding adds 1 to 16 bytes: length 15 gives 16, length 16 gives 32, and length 0 gives
        // 16.
        EXPECT_EQ (cipher.getCount(), (length / 16 + 1) * 16) << length;
        ASSERT_TRUE (AES128::decryptECB (cipher, back, key)) << length;
        EXPECT_EQ (contents (back), data) << length;

        ASSERT_TRUE (AES128::encryptCBC (plain, cipher, key, iv));
        EXPECT_EQ (cipher.getCount(), (length / 16 + 1) * 16) << length;
        ASSERT_TRUE (AES128::decryptCBC (cipher, back, key, iv)) << length;
        EXPECT_EQ (contents (back), data) << length;
    }
}

TEST (AES128, OutputMayBeTheInputBlock)
{
    Bytes key, iv, block;
    fillHex (key, spKey);
    fillHex (iv, spIV);
    fillHex (block, spPlain);
    // The cipher text is 16 bytes longer than the plain text, so the block has to grow while it is
    // both source and destination.
    AES128::encryptCBC (block, block, key, iv);
    ASSERT_TRUE (AES128::decryptCBC (block, block, key, iv));
    EXPECT_EQ (contents (block), fromHex (spPlain));
}

TEST (AES128, EcbRepeatsEqualBlocksAndCbcDoesNot)
{
    Bytes key, iv, plain, ecb, cbc;
    fillHex (key, spKey);
    fillHex (iv, spIV);
    // Two equal blocks. The padding block that follows them is left out of the comparisons.
    fill (plain, std::vector<unsigned char> (32, 0xab));
    AES128::encryptECB (plain, ecb, key);
    AES128::encryptCBC (plain, cbc, key, iv);
    EXPECT_EQ (std::memcmp (ecb.getData(), ecb.getData() + 16, 16), 0);
    EXPECT_NE (std::memcmp (cbc.getData(), cbc.getData() + 16, 16), 0);
}

TEST (AES128, KeyBlockIsZeroPaddedOrCutToSixteenBytes)
{
    const auto key16 = fromHex (spKey);
    std::vector<unsigned char> shortKey (key16.begin(), key16.begin() + 10);
    std::vector<unsigned char> paddedKey = shortKey;
    paddedKey.resize (16, 0);
    // Ten key bytes followed by six zeros have to act like the ten bytes alone.
    std::vector<unsigned char> longKey = key16;
    // The 16 extra bytes are non-zero, so a key setup that used them would change the cipher text.
    longKey.insert (longKey.end(), 16, 0x5a);

    Bytes plain, a, b, k1, k2;
    fill (plain, std::vector<unsigned char> (20, 7));

    fill (k1, shortKey);
    fill (k2, paddedKey);
    AES128::encryptECB (plain, a, k1);
    AES128::encryptECB (plain, b, k2);
    EXPECT_EQ (contents (a), contents (b));

    fill (k1, longKey);
    fill (k2, key16);
    AES128::encryptECB (plain, a, k1);
    AES128::encryptECB (plain, b, k2);
    EXPECT_EQ (contents (a), contents (b));

    Bytes empty, emptyKeyCipher, back;
    // An empty key block is accepted too; here the round trip is checked, not a particular cipher
    // text.
    AES128::encryptECB (plain, emptyKeyCipher, empty);
    ASSERT_TRUE (AES128::decryptECB (emptyKeyCipher, back, empty));
    EXPECT_EQ (contents (back), contents (plain));
}

// A decryption whose last block does not end in valid padding must fail, never hand back bytes of
// some length that happen to fit.
TEST (AES128, InvalidPaddingIsReportedAsFailure)
{
    Bytes key;
    fillHex (key, spKey);
    unsigned char schedule[AES128::scheduleSize];
    AES128::expandKey (key.getData(), schedule);

    struct Case
    {
        std::vector<unsigned char> lastPlainBlock;
        bool valid;
        // The expected output size, 0 where decryption must fail.
        size_t keptBytes;
    };
    std::vector<unsigned char> ok3 (16, 0x41);
    // Valid padding of three: 32 bytes minus 3 keeps 29.
    ok3[13] = ok3[14] = ok3[15] = 3;
    std::vector<unsigned char> broken3 = ok3;
    // The last byte still says 3, but one of the three padding bytes differs, so checking the last
    // byte alone would not catch it.
    broken3[13] = 4;
    std::vector<unsigned char> zero (16, 0x41);
    // A padding length of 0 is out of range, since at least one byte is always added.
    zero[15] = 0;
    // All bytes agree, but 17 is more than a block can hold.
    std::vector<unsigned char> seventeen (16, 17);
    const Case cases[] = {
        {std::vector<unsigned char> (16, 16), true, 16}, // a whole padding block
        {ok3, true, 29},
        {broken3, false, 0},
        {zero, false, 0},
        {seventeen, false, 0},
    };

    for (const auto& c : cases)
    {
        std::vector<unsigned char> blocks (32, 0x41);
        std::memcpy (blocks.data() + 16, c.lastPlainBlock.data(), 16);
        // The blocks are encrypted one by one because encryptECB would append correct padding of
        // its own.
        AES128::encryptBlock (blocks.data(), schedule);
        AES128::encryptBlock (blocks.data() + 16, schedule);
        Bytes cipher, out;
        fill (cipher, blocks);
        EXPECT_EQ (AES128::decryptECB (cipher, out, key), c.valid);
        EXPECT_EQ ((size_t)out.getCount(), c.keptBytes);
    }

    // A wrong key: the padding check turns it into a failure with nothing returned.
    Bytes plain, cipher, wrongKey, out;
    fill (plain, std::vector<unsigned char> (40, 0x33));
    AES128::encryptECB (plain, cipher, key);
    fillHex (wrongKey, "000102030405060708090a0b0c0d0e0f");
    EXPECT_FALSE (AES128::decryptECB (cipher, out, wrongKey));
    // Key and data are fixed, so this outcome is repeatable. Another wrong key could by chance
    // yield a last block that passes the padding check.
    EXPECT_EQ (out.getCount(), 0);
}

TEST (AES128, MalformedCipherTextsFail)
{
    Bytes key, iv, shortIV, empty, out, odd;
    fillHex (key, spKey);
    fillHex (iv, spIV);
    fillHex (shortIV, "0001020304");
    fill (odd, std::vector<unsigned char> (17, 1));

    // Five old bytes go in first, so the count of 0 below shows that a failed call empties the
    // output.
    fill (out, std::vector<unsigned char> (5, 9));
    EXPECT_FALSE (AES128::decryptECB (empty, out, key));
    EXPECT_EQ (out.getCount(), 0);
    EXPECT_FALSE (AES128::decryptCBC (empty, out, key, iv));
    // 17 bytes are not a whole number of blocks.
    EXPECT_FALSE (AES128::decryptECB (odd, out, key));
    EXPECT_FALSE (AES128::decryptCBC (odd, out, key, iv));
    // Encryption can fail as well: an IV of five bytes is refused, not padded as a short key is.
    EXPECT_FALSE (AES128::encryptCBC (odd, out, key, shortIV));
    EXPECT_EQ (out.getCount(), 0);

    // Empty plain text is valid input, unlike empty cipher text, and becomes one block of padding.
    AES128::encryptECB (empty, out, key);
    EXPECT_EQ (out.getCount(), 16);
}
