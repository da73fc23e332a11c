#include "online/ReportStorage.h"

#include "online/RetryWrapper.h"
#include "tests/online/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

namespace
{
const std::string key = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string otherKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

ReportRow makeRow (const std::string& email, std::int32_t state, std::int64_t time = 1000)
{
    ReportRow r;
    r.mUserEmail = email;
    r.mPackName = "Ansel Fenwright";
    r.mSamplerate = 48000;
    r.mTotalNumSamples = 48000;
    r.mTotalUsec = 1000000;
    r.mPluginInstanceId = 4242;
    r.mInitialTstamp = time;
    r.mLastCallTstamp = time + 5;
    r.mEntryState = state;
    return r;
}

class ReportStorageTest : public ::testing::Test
{
protected:
    OnlineTest::TemporaryFolder folder;
    std::string path = folder.path (".dbqx");
};
} // namespace

TEST (ReportRowTest, MicrosecondsFollowSamplesAndRate)
{
    EXPECT_EQ (ReportRow::computeTotalUsec (48000, 48000), 1000000u);
    EXPECT_EQ (ReportRow::computeTotalUsec (1, 44100), 22u);
    EXPECT_EQ (ReportRow::computeTotalUsec (72000001, 48000), 1500000020u);
    EXPECT_EQ (ReportRow::computeTotalUsec (5, 0), 0u);

    PluginProcReport report;
    PluginProcReport::copyText (report.userEmail, PluginProcReport::emailCapacity, "a@b.example");
    PluginProcReport::copyText (report.packName, PluginProcReport::packNameCapacity, "Ansel Fenwright");
    report.sampleRate = 44100;
    report.numSamples = 441;
    report.instanceId = 7;
    report.timeMs = 123456;
    const auto row = ReportRow::fromReport (report);
    EXPECT_EQ (row.mPrimaryId, -1);
    EXPECT_EQ (row.mInitialTstamp, row.mLastCallTstamp);
    EXPECT_EQ (row.mTotalUsec, 10000u);
    EXPECT_EQ (row.mEntryState, ReportRow::open);
    EXPECT_TRUE (row.matches (report));
}

TEST_F (ReportStorageTest, RowsAreInsertedUpdatedCountedReadInBatchesAndRemoved)
{
    ReportStorage store (path, key);
    for (int i = 0; i < 60; ++i)
        store.insert (makeRow ("a@b.example", ReportRow::closed, i));
    const auto open = store.insert (makeRow ("a@b.example", ReportRow::open));
    store.insert (makeRow ("c@d.example", ReportRow::closed));
    // A text that would end the statement is only ever a value.
    store.insert (makeRow ("x'); DROP TABLE report; --", ReportRow::closed));

    EXPECT_EQ (store.countClosed ("a@b.example"), 60);
    EXPECT_EQ (store.countClosed ("x'); DROP TABLE report; --"), 1);
    const auto batch = store.getClosed ("a@b.example");
    ASSERT_EQ (batch.size(), 50u);
    EXPECT_EQ (batch[0].mPackName, "Ansel Fenwright");
    EXPECT_EQ (batch[0].mTotalUsec, 1000000u);
    EXPECT_EQ (batch[0].mLastCallTstamp, batch[0].mInitialTstamp + 5);

    ReportRow closing = makeRow ("a@b.example", ReportRow::closed);
    closing.mPrimaryId = open;
    store.update (closing);
    EXPECT_EQ (store.countClosed ("a@b.example"), 61);

    for (const auto& row : batch)
        store.remove (row.mPrimaryId);
    EXPECT_EQ (store.countClosed ("a@b.example"), 11);
    // Ids of deleted rows are not given again.
    EXPECT_GT (store.insert (makeRow ("a@b.example", ReportRow::open)), open + 2);

    struct stat info {};
    ASSERT_EQ (::stat (path.c_str(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (ReportStorageTest, RowsPersistEncryptedAndAnotherKeyMovesTheFileAsideWhole)
{
    {
        ReportStorage store (path, key);
        store.insert (makeRow ("a@b.example", ReportRow::closed));
    }
    {
        std::ifstream in (path, std::ios::binary);
        const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        EXPECT_EQ (bytes.find ("SQLite format 3"), std::string::npos);
        EXPECT_EQ (bytes.find ("a@b.example"), std::string::npos);
    }
    EXPECT_EQ (ReportStorage (path, key).countClosed ("a@b.example"), 1);

    // Plain SQLite cannot read it either.
    sqlite3* plain = nullptr;
    ASSERT_EQ (sqlite3_open (path.c_str(), &plain), SQLITE_OK);
    EXPECT_NE (sqlite3_exec (plain, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close (plain);

    {
        ReportStorage wrongKey (path, otherKey);
        EXPECT_EQ (wrongKey.countClosed ("a@b.example"), 0);
        wrongKey.insert (makeRow ("n@e.example", ReportRow::closed));
    }
    ReportStorage kept (path + ".damaged", key);
    EXPECT_EQ (kept.countClosed ("a@b.example"), 1);
    EXPECT_EQ (ReportStorage (path, otherKey).countClosed ("n@e.example"), 1);
}

TEST_F (ReportStorageTest, ATableWithOtherColumnsIsRebuiltEmpty)
{
    {
        SqliteDatabase db (path, key);
        db.execute ("CREATE TABLE report (mPrimaryId INTEGER PRIMARY KEY, mUserEmail TEXT)");
        db.execute ("INSERT INTO report (mUserEmail) VALUES ('old')");
    }
    ReportStorage store (path, key);
    EXPECT_TRUE (store.getAll().empty());
    store.insert (makeRow ("a@b.example", ReportRow::closed));
    EXPECT_EQ (store.getAll().size(), 1u);
}

TEST_F (ReportStorageTest, ADamagedFileComesBackEmptyAndUsableWithACopyKept)
{
    {
        ReportStorage store (path, key);
        for (int i = 0; i < 400; ++i)
            store.insert (makeRow ("a@b.example", ReportRow::closed, i));
    }
    {
        std::fstream file (path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp (4096 * 3 + 100);
        const std::string garbage (2000, '\x5a');
        file.write (garbage.data(), (std::streamsize) garbage.size());
    }
    ReportStorage store (path, key);
    EXPECT_TRUE (store.checkIntegrity());
    EXPECT_EQ (store.countClosed ("a@b.example"), 0);
    store.insert (makeRow ("a@b.example", ReportRow::closed));
    EXPECT_EQ (store.countClosed ("a@b.example"), 1);
    EXPECT_TRUE (juce::File (path + ".damaged").existsAsFile());
}

TEST_F (ReportStorageTest, AFolderThatIsMissingRaisesAndCreatesNothing)
{
    EXPECT_THROW (ReportStorage (folder.path ("missing/.dbqx"), key), std::exception);
    EXPECT_FALSE (juce::File (folder.path ("missing")).exists());
}

TEST (RetryWrapperTest, RetriesPrintAndRaiseAfterTheLastTry)
{
    int calls = 0;
    EXPECT_EQ (runWithRetriesAndExceptionHandling (5, 0, "works-third", [&] {
                   if (++calls < 3)
                       throw std::runtime_error ("busy");
                   return 7;
               }),
               7);
    EXPECT_EQ (calls, 3);

    calls = 0;
    const auto start = std::chrono::steady_clock::now();
    try
    {
        runWithRetriesAndExceptionHandling (4, 5, "never", [&] { ++calls; throw std::runtime_error ("busy"); });
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "runWithRetriesAndExceptionHandling (never) failed");
    }
    EXPECT_EQ (calls, 4);
    EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (20));

    calls = 0;
    EXPECT_THROW (runWithRetriesAndExceptionHandling (0, 0, "none", [&] { ++calls; }), std::runtime_error);
    EXPECT_EQ (calls, 0);
    EXPECT_THROW (runWithRetriesAndExceptionHandling (3, 0, "other", [&] { ++calls; throw 5; }), int);
    EXPECT_EQ (calls, 1);
}

TEST_F (ReportStorageTest, PruningDropsUnsendableAndStaleRowsOfOtherAccountsOnly)
{
    ReportStorage store (path, key);
    store.insert (makeRow ("", ReportRow::closed, 5000));
    store.insert (makeRow ("", ReportRow::open, 5000));
    store.insert (makeRow ("old@e.example", ReportRow::closed, 100));
    store.insert (makeRow ("new@e.example", ReportRow::closed, 9000));
    store.insert (makeRow ("me@e.example", ReportRow::closed, 100));
    EXPECT_EQ (store.pruneClosed ("me@e.example", 1000), 2);
    std::vector<std::string> left;
    for (const auto& row : store.getAll())
        left.push_back (row.mUserEmail + (row.mEntryState == ReportRow::open ? " open" : ""));
    EXPECT_EQ (left, (std::vector<std::string> { " open", "new@e.example", "me@e.example" }));
}
