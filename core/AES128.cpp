/*
 * Encrypts and decrypts byte blocks with AES-128, using lookup tables the compiler works out from
 * the field arithmetic at the top. Each mode call copies the key into a local 16-byte buffer,
 * expands it to eleven round keys, works block by block inside the output's own storage and then
 * wipes the key copies. Encryption pads before the first block; decryption strips the padding
 * last, and that check decides its return value. CBC adds a 16-byte chain value, XORed in before
 * encrypting or after decrypting a block. Nothing but the constant tables is shared between calls.
 */
#include "core/AES128.h"

#include <array>
#include <cstring>

namespace Vantor
{
namespace
{
// The tables are derived at compile time from the field arithmetic they stand for, so no
// hand-typed constant can be wrong; the standard's vectors in the tests pin them.
constexpr unsigned char xtime (unsigned char b)
{
    // Doubles a field element. When the top bit falls out, the reduction polynomial 0x11b is
    // subtracted by XOR with its low byte: 0x80 becomes 0x00 ^ 0x1b = 0x1b.
    return (unsigned char)((b << 1) ^ ((b & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication in which adding is XOR: a is doubled for each bit of b and added
// where the bit is set. For 0x80 times 3 that is 0x80 ^ 0x1b = 0x9b.
constexpr unsigned char gfMultiply (unsigned char a, unsigned char b)
{
    unsigned char product = 0;
    while (b != 0)
    {
        if ((b & 1) != 0)
            product ^= a;
        a = xtime (a);
        b >>= 1;
    }
    return product;
}

using Table = std::array<unsigned char, 256>;

constexpr Table makeSBox()
{
    Table box{};
    for (int x = 0; x < 256; ++x)
    {
        // The multiplicative inverse is x^254 in GF(2^8) (0 maps to 0).
        unsigned char inverse = 1;
        // Square and multiply over the bits of 254 from the top: the exponent reached goes 1, 3,
        // 7, 15, 31, 63, 127, 254.
        for (int bit = 7; bit >= 0; --bit)
        {
            inverse = gfMultiply (inverse, inverse);
            if (((254 >> bit) & 1) != 0)
                inverse = gfMultiply (inverse, (unsigned char)x);
        }

        // The shifts are done on int, so the cast is what drops the bits above the byte. For x = 1
        // the inverse is 1, the XOR of the five rotations is 0x1f, and 0x1f ^ 0x63 gives 0x7c.
        auto rotl = [] (unsigned char v, int s) { return (unsigned char)((v << s) | (v >> (8 - s))); };
        box[(size_t)x] = (unsigned char)(inverse ^ rotl (inverse, 1) ^ rotl (inverse, 2) ^ rotl (inverse, 3) ^
                                         rotl (inverse, 4) ^ 0x63);
    }
    return box;
}

constexpr Table makeInverse (const Table& box)
{
    Table inverse{};
    // The S-box is a permutation, so each slot is written exactly once and none keeps its initial
    // zero by accident.
    for (int x = 0; x < 256; ++x)
        inverse[box[(size_t)x]] = (unsigned char)x;
    return inverse;
}

constexpr Table makeMultiplication (unsigned char factor)
{
    Table t{};
    for (int x = 0; x < 256; ++x)
        t[(size_t)x] = gfMultiply ((unsigned char)x, factor);
    return t;
}

constexpr Table sBox = makeSBox();
constexpr Table inverseSBox = makeInverse (sBox);
// Factors 2 and 3 serve mixColumns, and 9, 11, 13 and 14 its inverse, so a round does table
// lookups instead of running the multiplication loop.
constexpr Table mul2 = makeMultiplication (2);
constexpr Table mul3 = makeMultiplication (3);
constexpr Table mul9 = makeMultiplication (9);
constexpr Table mul11 = makeMultiplication (11);
constexpr Table mul13 = makeMultiplication (13);
constexpr Table mul14 = makeMultiplication (14);
// From 0x01 on, each entry is the xtime of the one before, hence 0x80, 0x1b, 0x36. Entry 0 only
// fills the index, as expandKey starts at 1.
constexpr unsigned char roundConstants[11] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

static_assert (sBox[0x00] == 0x63 && sBox[0x53] == 0xed && inverseSBox[0x63] == 0x00);

// Round r uses schedule bytes 16r to 16r + 15, so round 10 ends at byte 175, the last one. XOR
// undoes itself, so encryption and decryption share this step.
void addRoundKey (unsigned char* state, const unsigned char* schedule, int round)
{
    for (int i = 0; i < AES128::blockSize; ++i)
        state[i] ^= schedule[round * AES128::blockSize + i];
}

// Clears key material so it does not linger on the stack after a call.
void wipe (void* p, size_t n)
{
    // Writes through a volatile pointer may not be removed as dead stores, which could happen to a
    // plain memset on a buffer about to go out of scope.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*> (p);
    while (n-- > 0)
        *bytes++ = 0;
}
} // namespace

// Builds 44 words of four bytes, 176 bytes in all. The first four words are the key itself, and
// each later one is the word four back XORed with the previous word, which is transformed first at
// every fourth step.
void AES128::expandKey (const unsigned char* key, unsigned char* schedule)
{
    std::memcpy (schedule, key, keySize);
    for (int i = 4; i < 44; ++i)
    {
        unsigned char word[4];
        std::memcpy (word, schedule + (i - 1) * 4, 4);
        if (i % 4 == 0)
        {
            // The word is rotated and substituted in place, so its first byte is saved before
            // being overwritten; it is needed last.
            const unsigned char first = word[0];
            word[0] = (unsigned char)(sBox[word[1]] ^ roundConstants[i / 4]);
            word[1] = sBox[word[2]];
            word[2] = sBox[word[3]];
            word[3] = sBox[first];
        }
        for (int j = 0; j < 4; ++j)
            schedule[i * 4 + j] = (unsigned char)(schedule[(i - 4) * 4 + j] ^ word[j]);
    }
}

// State byte i sits at row i % 4, column i / 4, so a row r is the bytes r, r + 4, r + 8, r + 12.
void AES128::shiftRows (unsigned char* s)
{
    // Row 1 moves left by one and row 3 by three, which is the same as right by one, so its chain
    // runs from the other end. Row 2 moves by two, which is two swaps and its own inverse.
    unsigned char t = s[1];
    s[1] = s[5], s[5] = s[9], s[9] = s[13], s[13] = t;
    std::swap (s[2], s[10]);
    std::swap (s[6], s[14]);
    t = s[15];
    s[15] = s[11], s[11] = s[7], s[7] = s[3], s[3] = t;
}

void AES128::invShiftRows (unsigned char* s)
{
    unsigned char t = s[13];
    s[13] = s[9], s[9] = s[5], s[5] = s[1], s[1] = t;
    std::swap (s[2], s[10]);
    std::swap (s[6], s[14]);
    t = s[3];
    s[3] = s[7], s[7] = s[11], s[11] = s[15], s[15] = t;
}

void AES128::mixColumns (unsigned char* s)
{
    for (int c = 0; c < 4; ++c)
    {
        unsigned char* col = s + c * 4;
        // All four old bytes are copied first because each result depends on all of them. Four
        // equal bytes come out unchanged, since 2 ^ 3 ^ 1 ^ 1 = 1.
        const unsigned char a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = (unsigned char)(mul2[a0] ^ mul3[a1] ^ a2 ^ a3);
        col[1] = (unsigned char)(a0 ^ mul2[a1] ^ mul3[a2] ^ a3);
        col[2] = (unsigned char)(a0 ^ a1 ^ mul2[a2] ^ mul3[a3]);
        col[3] = (unsigned char)(mul3[a0] ^ a1 ^ a2 ^ mul2[a3]);
    }
}

void AES128::invMixColumns (unsigned char* s)
{
    for (int c = 0; c < 4; ++c)
    {
        unsigned char* col = s + c * 4;
        const unsigned char a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = (unsigned char)(mul14[a0] ^ mul11[a1] ^ mul13[a2] ^ mul9[a3]);
        col[1] = (unsigned char)(mul9[a0] ^ mul14[a1] ^ mul11[a2] ^ mul13[a3]);
        col[2] = (unsigned char)(mul13[a0] ^ mul9[a1] ^ mul14[a2] ^ mul11[a3]);
        col[3] = (unsigned char)(mul11[a0] ^ mul13[a1] ^ mul9[a2] ^ mul14[a3]);
    }
}

// Works in place with eleven round keys: one before the first round and one at the end of each.
// The last round has no mixColumns, and decryptBlock relies on exactly that shape.
void AES128::encryptBlock (unsigned char* state, const unsigned char* schedule)
{
    addRoundKey (state, schedule, 0);
    for (int round = 1; round <= 10; ++round)
    {
        for (int i = 0; i < blockSize; ++i)
            state[i] = sBox[state[i]];
        shiftRows (state);
        if (round != 10)
            mixColumns (state);
        addRoundKey (state, schedule, round);
    }
}

void AES128::decryptBlock (unsigned char* state, const unsigned char* schedule)
{
    addRoundKey (state, schedule, 10);
    for (int round = 9; round >= 0; --round)
    {
        invShiftRows (state);
        for (int i = 0; i < blockSize; ++i)
            state[i] = inverseSBox[state[i]];
        // The key comes off before the columns are unmixed, because encryption mixed first and
        // added the key afterwards. Key 0 was added before any mixing, so the last pass has none
        // to undo.
        addRoundKey (state, schedule, round);
        if (round != 0)
            invMixColumns (state);
    }
}

void AES128::pad (const Bytes& input, Bytes& output)
{
    const int64 length = input.getCount();
    // Gives 1 to 16, never 0: 20 bytes get twelve bytes of value 12, and 32 bytes get a whole
    // extra block of value 16. unpad can therefore always take the last byte as a count.
    const int64 padding = blockSize - length % blockSize;
    // Built in a separate block because output may be the input itself, and resizing it first
    // could lose the bytes still to be copied.
    Bytes padded;
    padded.reallocate (length + padding);
    if (length > 0)
        std::memcpy (padded.getData(), input.getData(), (size_t)length);
    std::memset (padded.getData() + length, (int)padding, (size_t)padding);
    output.reallocate (length + padding);
    std::memcpy (output.getData(), padded.getData(), (size_t)(length + padding));
    wipe (padded.getData(), (size_t)(length + padding));
}

bool AES128::unpad (Bytes& output)
{
    const int64 length = output.getCount();
    // The code below reads the last 16 bytes, so anything shorter has to leave here.
    if (length < blockSize)
    {
        output.reallocate (0);
        return false;
    }

    // Every byte of the tail is looked at whatever it holds, so the time does not tell where the
    // padding went wrong.
    const unsigned char* data = output.getData();
    const unsigned value = data[length - 1];
    unsigned bad = (unsigned)(value == 0) | (unsigned)(value > (unsigned)blockSize);
    for (int i = 1; i <= blockSize; ++i)
    {
        // 1 while position i from the end lies inside the claimed padding, otherwise 0. With a
        // last byte of 3, all 16 bytes are read but only the last three can set bad.
        const unsigned inPadding = (unsigned)((unsigned)i <= value);
        bad |= inPadding & (unsigned)(data[length - i] != value);
    }

    if (bad != 0)
    {
        wipe (output.getData(), (size_t)length);
        output.reallocate (0);
        return false;
    }
    // A count of 16 on a single block leaves nothing: that is a valid empty message, returned as
    // true with an empty output.
    Bytes kept (length - (int64)value);
    if (kept.getCount() > 0)
        std::memcpy (kept.getData(), data, (size_t)kept.getCount());
    // Wiped before the swap, because afterwards kept holds the old storage with the decrypted
    // bytes.
    wipe (output.getData(), (size_t)length);
    output.swapWith (kept);
    return true;
}

void AES128::loadKey (const Bytes& key, unsigned char* key16)
{
    // Cleared first, since a short key overwrites only its own length and the rest must not be
    // leftover stack bytes.
    std::memset (key16, 0, keySize);
    const int64 n = key.getCount();
    if (n > 0)
        std::memcpy (key16, key.getData(), (size_t)(n < keySize ? n : keySize));
}

void AES128::encryptECB (const Bytes& input, Bytes& output, const Bytes& key)
{
    unsigned char key16[keySize];
    unsigned char schedule[scheduleSize];
    // The key is copied before pad resizes the output, so the output may even be the key's own
    // block. The CBC calls copy the IV early for the same reason.
    loadKey (key, key16);
    pad (input, output);
    expandKey (key16, schedule);

    unsigned char* data = output.getData();
    for (int64 offset = 0; offset < output.getCount(); offset += blockSize)
        encryptBlock (data + offset, schedule);

    wipe (key16, sizeof (key16));
    wipe (schedule, sizeof (schedule));
}

bool AES128::decryptECB (const Bytes& input, Bytes& output, const Bytes& key)
{
    const int64 length = input.getCount();
    if (length <= 0 || length % blockSize != 0)
    {
        output.reallocate (0);
        return false;
    }

    unsigned char key16[keySize];
    unsigned char schedule[scheduleSize];
    loadKey (key, key16);
    expandKey (key16, schedule);

    output.reallocate (length);
    unsigned char* data = output.getData();
    // With output and input the same block this copies the bytes onto themselves, which memmove
    // permits; the length was read before the resize.
    std::memmove (data, input.getData(), (size_t)length);
    for (int64 offset = 0; offset < length; offset += blockSize)
        decryptBlock (data + offset, schedule);

    wipe (key16, sizeof (key16));
    wipe (schedule, sizeof (schedule));
    return unpad (output);
}

bool AES128::encryptCBC (const Bytes& input, Bytes& output, const Bytes& key, const Bytes& iv)
{
    if (iv.getCount() < blockSize)
    {
        output.reallocate (0);
        return false;
    }

    unsigned char key16[keySize];
    unsigned char schedule[scheduleSize];
    unsigned char chain[blockSize];
    loadKey (key, key16);
    // Only the first 16 bytes of the IV are used; a longer one is accepted.
    std::memcpy (chain, iv.getData(), blockSize);
    pad (input, output);
    expandKey (key16, schedule);

    unsigned char* data = output.getData();
    for (int64 offset = 0; offset < output.getCount(); offset += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            data[offset + i] ^= chain[i];
        encryptBlock (data + offset, schedule);
        // The ciphertext just made is mixed into the next block, so blocks must be encrypted in
        // order.
        std::memcpy (chain, data + offset, blockSize);
    }

    wipe (key16, sizeof (key16));
    wipe (schedule, sizeof (schedule));
    return true;
}

bool AES128::decryptCBC (const Bytes& input, Bytes& output, const Bytes& key, const Bytes& iv)
{
    const int64 length = input.getCount();
    if (length <= 0 || length % blockSize != 0 || iv.getCount() < blockSize)
    {
        output.reallocate (0);
        return false;
    }

    unsigned char key16[keySize];
    unsigned char schedule[scheduleSize];
    unsigned char chain[blockSize];
    unsigned char cipherBlock[blockSize];
    loadKey (key, key16);
    expandKey (key16, schedule);
    std::memcpy (chain, iv.getData(), blockSize);

    output.reallocate (length);
    unsigned char* data = output.getData();
    std::memmove (data, input.getData(), (size_t)length);
    for (int64 offset = 0; offset < length; offset += blockSize)
    {
        // Decryption overwrites the ciphertext in place, yet the next block needs it as its chain
        // value, so it is saved first.
        std::memcpy (cipherBlock, data + offset, blockSize);
        decryptBlock (data + offset, schedule);
        for (int i = 0; i < blockSize; ++i)
            data[offset + i] ^= chain[i];
        std::memcpy (chain, cipherBlock, blockSize);
    }

    wipe (key16, sizeof (key16));
    wipe (schedule, sizeof (schedule));
    return unpad (output);
}
} // namespace Vantor
