/*
 * Builds small archives in memory and checks how ZipFile lists, finds and extracts their entries.
 * The shared archive has one stored and one deflated entry, and a helper extracts an entry into a
 * string along with its Result. Later tests damage or cut the archive, or extract into a stream
 * that fails, and expect the failure to show in the Result.
 */
#include "core/ZipFile.h"
#include "core/FileOutputStream.h"
#include "core/MemoryOutputStream.h"
#include "tests/core/TemporaryFolder.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Vantor::HeapBlock;
using Vantor::MemoryOutputStream;
using Vantor::String;
using Vantor::ZipFile;
using VantorTest::Member;
using VantorTest::makeArchive;

namespace
{
const std::string wave (3000, 'w');

// Entry 0 is stored and entry 1 deflated. The second has 6000 bytes in two long runs, so it
// compresses well, and other tests rely on this order.
std::vector<unsigned char> twoEntryArchive()
{
    return makeArchive ({{"check.txt", "123456789", false, "the check value"},
                         {"Cabinets/ir.wav", wave + std::string (3000, '\x01'), true, ""}});
}

// The Result passed in is overwritten, so its starting value does not matter. On a failure the
// returned string shows whether something was written before it.
std::string extracted (ZipFile& zip, std::uint32_t index, Vantor::Result& result)
{
    HeapBlock<unsigned char> block;
    MemoryOutputStream out (&block);
    result = zip.extract (index, out);
    return std::string ((const char*)block.getData(), (size_t)block.getCount());
}

// Adding the length before comparing keeps the search inside the data, and also covers a text
// longer than the bytes.
size_t find (const std::vector<unsigned char>& bytes, const std::string& what, size_t from = 0)
{
    for (size_t i = from; i + what.size() <= bytes.size(); ++i)
        if (std::memcmp (bytes.data() + i, what.data(), what.size()) == 0)
            return i;
    return std::string::npos;
}
} // namespace

TEST (ZipFile, ListsAndExtractsStoredAndDeflatedEntries)
{
    auto bytes = twoEntryArchive();
    ZipFile zip (bytes.data(), (std::int64_t)bytes.size());
    std::fill (bytes.begin(), bytes.end(), 0); // the archive keeps its own copy

    EXPECT_STREQ (zip.getName().toUTF8(), "IN_MEMORY_FILE");
    ASSERT_EQ (zip.getNumEntries(), 2);
    const auto* stored = zip.getEntry (0);
    const auto* deflated = zip.getEntry (1);
    EXPECT_STREQ (stored->name.toUTF8(), "check.txt");
    EXPECT_STREQ (stored->comment.toUTF8(), "the check value");
    EXPECT_EQ (stored->method, 0);
    EXPECT_EQ (stored->crc32, 0xCBF43926u); // CRC-32 of "123456789"
    EXPECT_EQ (stored->uncompressedSize, 9u);
    EXPECT_EQ (stored->compressedSize, 9u);
    EXPECT_EQ (stored->owner, &zip);
    EXPECT_GT (stored->time, 0);
    EXPECT_STREQ (deflated->name.toUTF8(), "Cabinets/ir.wav");
    EXPECT_EQ (deflated->method, 8);
    EXPECT_EQ (deflated->uncompressedSize, 6000u);
    EXPECT_LT (deflated->compressedSize, 6000u);
    EXPECT_EQ (deflated->index, 1u);

    // The entries are read out of order and one of them twice, so an extraction must not depend on
    // where the last one stopped.
    Vantor::Result result (false, "");
    EXPECT_EQ (extracted (zip, 0, result), "123456789");
    EXPECT_TRUE (result.success);
    EXPECT_STREQ (result.message.toUTF8(), "OK");
    EXPECT_EQ (extracted (zip, 1, result), wave + std::string (3000, '\x01'));
    EXPECT_TRUE (result.success);
    EXPECT_EQ (extracted (zip, 0, result), "123456789"); // again, in any order

    // There are two entries, so index 2 is the first one out of range.
    EXPECT_EQ (extracted (zip, 2, result), "");
    EXPECT_FALSE (result.success);
    EXPECT_STREQ (result.message.toUTF8(), "KO");
}

TEST (ZipFile, FindsEntriesByExactName)
{
    const auto bytes = twoEntryArchive();
    ZipFile zip (bytes.data(), (std::int64_t)bytes.size());
    // Both lookups must give the same pointer, not just equal entries.
    EXPECT_EQ (zip.getEntry (String ("Cabinets/ir.wav")), zip.getEntry (1));
    EXPECT_EQ (zip.getEntry (String ("cabinets/IR.wav")), nullptr);
    EXPECT_EQ (zip.getEntry (String ("Cabinets\\ir.wav")), nullptr);
    EXPECT_EQ (zip.getEntry (String()), nullptr);
}

TEST (ZipFile, BytesThatAreNoArchiveGiveNoEntries)
{
    // Starts with the signature of a ZIP end record but has no valid record after it, so finding
    // the signature is not enough.
    const std::string noise = "PK\x05\x06 this is not really an archive";
    const struct
    {
        const unsigned char* data;
        std::int64_t length;
    } cases[] = {{nullptr, 0}, {(const unsigned char*)noise.data(), (std::int64_t)noise.size()}};
    for (const auto& c : cases)
    {
        ZipFile zip (c.data, c.length);
        EXPECT_EQ (zip.getNumEntries(), 0);
        EXPECT_EQ (zip.getEntry (String ("check.txt")), nullptr);
        Vantor::Result result (true, "");
        extracted (zip, 0, result);
        EXPECT_FALSE (result.success);
        EXPECT_STREQ (result.message.toUTF8(), "KO");
    }
}

// Damage must give "KO" with nothing written, never wrong bytes or a crash.
TEST (ZipFile, DamagedArchivesFailWithoutWriting)
{
    const auto good = twoEntryArchive();
    // The first local header is at offset 0, so starting at 1 finds the second one.
    const size_t local = find (good, "PK\x03\x04", 1); // the deflated entry's local header
    // The first central record belongs to the stored entry.
    const size_t central = find (good, "PK\x01\x02");
    ASSERT_NE (local, std::string::npos);
    ASSERT_NE (central, std::string::npos);

    auto flippedData = good;
    // A local header has 30 fixed bytes, followed here by the 15 characters of "Cabinets/ir.wav";
    // 20 more lands within the compressed data.
    flippedData[local + 30 + 15 + 20] ^= 0x55; // inside the deflated stream, past its name

    auto hugeSize = good;
    // Little-endian 0x7ffffff0, just below 2 GiB. It goes to offset 24 of the central record,
    // where ZIP keeps the uncompressed size.
    const unsigned char twoGiB[] = {0xf0, 0xff, 0xff, 0x7f}; // the stored entry claims 2 GiB
    std::memcpy (hugeSize.data() + central + 24, twoGiB, 4);

    auto shortSize = good;
    // Changing the low byte is enough, as the true size is 9 and its other bytes are zero.
    shortSize[central + 24] = 4; // claims 4 bytes of "123456789"

    const struct
    {
        const std::vector<unsigned char>* bytes;
        int damagedEntry;
    } cases[] = {{&flippedData, 1}, {&hugeSize, 0}, {&shortSize, 0}};
    for (const auto& c : cases)
    {
        ZipFile zip (c.bytes->data(), (std::int64_t)c.bytes->size());
        // The damage must not stop the archive from opening, as the entry that is intact still has
        // to be reached.
        ASSERT_EQ (zip.getNumEntries(), 2);
        for (int i = 0; i < 2; ++i)
        {
            Vantor::Result result (true, "");
            const std::string out = extracted (zip, zip.getEntry (i)->index, result);
            // One entry has to fail and the other to succeed, so damage stays limited to its own
            // entry.
            EXPECT_EQ (result.success, i != c.damagedEntry) << c.damagedEntry << i;
            EXPECT_EQ (out.empty(), i == c.damagedEntry) << c.damagedEntry << i;
        }
    }

    // Every truncation of the archive opens and extracts without harm.
    for (size_t length = 0; length < good.size(); length += 7)
    {
        ZipFile zip (good.data(), (std::int64_t)length);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            // The outcome is not checked, since a cut archive may still hold a complete entry.
            Vantor::Result result (true, "");
            extracted (zip, zip.getEntry (i)->index, result);
        }
    }
}

TEST (ZipFile, AFailingStreamShowsInTheResult)
{
    VantorTest::TemporaryFolder tmp;
    const auto bytes = twoEntryArchive();
    ZipFile zip (bytes.data(), (std::int64_t)bytes.size());
    // The folder "missing" is not created, so the file cannot be opened.
    Vantor::FileOutputStream out (Vantor::File ((tmp / "missing/out.wav").c_str()));
    const auto result = zip.extract (1, out);
    EXPECT_FALSE (result.success);
    // A text other than "KO" sets a stream failure apart from a damaged entry.
    EXPECT_STRNE (result.message.toUTF8(), "KO");
}

TEST (ZipFile, AWriteTheStreamRefusesIsNoSuccess)
{
    // A stream may refuse bytes without a failing status (a memory block that cannot grow).
    struct RefusingStream : Vantor::OutputStream
    {
        using OutputStream::write;
        // Refuses all bytes and reports it through the return value alone, so extract has to look
        // at that value and not just at the status.
        bool write (const void*, std::int64_t) override { return false; }
        void flush() override {}
        std::int64_t getPosition() override { return 0; }
        bool setPosition (std::int64_t) override { return false; }
    } out;

    const auto bytes = twoEntryArchive();
    ZipFile zip (bytes.data(), (std::int64_t)bytes.size());
    const auto result = zip.extract (1, out);
    EXPECT_FALSE (result.success);
    EXPECT_STREQ (result.message.toUTF8(), "KO");
}
