#include "online/ReportStorage.h"

#include "online/OnlineLog.h"
#include "online/RetryWrapper.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

namespace
{
struct Column
{
    const char* name;
    const char* type;
};

const Column columns[] = {
    { "mPrimaryId", "INTEGER" },       { "mUserEmail", "TEXT" },
    { "mPackName", "TEXT" },           { "mTotalUsec", "INTEGER" },
    { "mSamplerate", "INTEGER" },      { "mTotalNumSamples", "INTEGER" },
    { "mPluginInstanceId", "INTEGER" }, { "mInitialTstamp", "INTEGER" },
    { "mLastCallTstamp", "INTEGER" },  { "mEntryState", "INTEGER" },
};
constexpr int numColumns = (int) (sizeof (columns) / sizeof (columns[0]));

const char* const createTable =
    "CREATE TABLE report (mPrimaryId INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, mUserEmail TEXT NOT NULL, "
    "mPackName TEXT NOT NULL, mTotalUsec INTEGER NOT NULL, mSamplerate INTEGER NOT NULL, "
    "mTotalNumSamples INTEGER NOT NULL, mPluginInstanceId INTEGER NOT NULL, mInitialTstamp INTEGER NOT NULL, "
    "mLastCallTstamp INTEGER NOT NULL, mEntryState INTEGER NOT NULL)";

const char* const selectColumns =
    "SELECT mPrimaryId, mUserEmail, mPackName, mTotalUsec, mSamplerate, mTotalNumSamples, mPluginInstanceId, "
    "mInitialTstamp, mLastCallTstamp, mEntryState FROM report ";

// Ends the retries at once: not a busy database.
struct DamagedOrFailed
{
    SqliteError error;
};

void bindRowValues (SqliteStatement& s, const ReportRow& row)
{
    s.bind (1, row.mUserEmail)
        .bind (2, row.mPackName)
        .bind (3, (std::int64_t) row.mTotalUsec)
        .bind (4, (std::int64_t) row.mSamplerate)
        .bind (5, (std::int64_t) row.mTotalNumSamples)
        .bind (6, (std::int64_t) row.mPluginInstanceId)
        .bind (7, row.mInitialTstamp)
        .bind (8, row.mLastCallTstamp)
        .bind (9, (std::int64_t) row.mEntryState);
}
} // namespace

ReportStorage::ReportStorage (const std::string& p, const std::string& k)
    : path (p), key (k)
{
    open();
    try
    {
        // Another process may hold the file for a while: busy is tried again, never a reason to
        // replace the file.
        runWithRetriesAndExceptionHandling (100, 5, "initial sync_schema", [this] {
            try
            {
                syncSchema();
            }
            catch (const SqliteError& e)
            {
                const int primary = e.code() & 0xff;
                if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
                    throw DamagedOrFailed (e);
                throw;
            }
        });
    }
    catch (const DamagedOrFailed& failed)
    {
        const SqliteError& e = failed.error;
        // Only a verdict on the file itself replaces it; an unreadable file is left alone.
        if (!e.meansDamagedFile())
            throw e;
        writeOnlineLogLine (std::string ("Exception in initial sync_schema: ") + e.what());
        writeOnlineLogLine ("Moving the database aside to " + path + ".damaged");
        moveFileAside();
        syncSchema();
    }
    tryToMakeConsistent();
}

void ReportStorage::open()
{
    database.reset();
    database = std::make_unique<SqliteDatabase> (path, key);
}

void ReportStorage::syncSchema()
{
    auto info = database->prepare ("PRAGMA table_info(report)");
    int found = 0;
    bool same = true;
    while (info.step())
    {
        const bool expected = found < numColumns && info.columnText (1) == columns[found].name
                              && info.columnText (2) == columns[found].type && info.columnInt64 (3) == 1
                              && info.columnInt64 (5) == (found == 0 ? 1 : 0);
        same = same && expected;
        ++found;
    }
    if (found == numColumns && same)
        return;
    if (found > 0)
        database->execute ("DROP TABLE report");
    database->execute (createTable);
}

void ReportStorage::tryToMakeConsistent()
{
    for (int round = 0;; ++round)
    {
        if (round == maxRepairRounds)
        {
            // The repair does not take: start a new file and keep the old one.
            writeOnlineLogLine ("Moving the database aside to " + path + ".damaged");
            closeTransactionIfOpen();
            moveFileAside();
            syncSchema();
            if (!checkIntegrity())
                throw std::runtime_error ("Integrity check failed on a new database");
            return;
        }
        try
        {
            runWithRetriesAndExceptionHandling (1000, 5, "tryToMakeConsistent-begin_exclusive_transaction",
                                                [this] { beginExclusiveTransaction(); });
            syncSchema();
            if (!checkIntegrity())
                throw std::runtime_error ("Integrity check failed");
            commit();
            break;
        }
        catch (const std::exception& e)
        {
            try
            {
                wipeSchema();
            }
            catch (const std::exception& wipeError)
            {
                writeOnlineLogLine (std::string ("Exception in wipeSchema: ") + wipeError.what());
            }
        }
    }
    closeTransactionIfOpen();
}

bool ReportStorage::checkIntegrity()
{
    std::vector<std::string> results;
    auto check = database->prepare ("PRAGMA integrity_check");
    while (check.step())
        results.push_back (check.columnText (0));
    if (results.size() == 1 && results[0] == "ok")
        return true;
    writeOnlineLogLine ("Integrity check results: " + std::to_string (results.size()));
    for (const auto& line : results)
        writeOnlineLogLine (line);
    return false;
}

void ReportStorage::wipeSchema()
{
    // Keep what was there before every table goes.
    copyFileAside();
    sqlite3_exec (database->handle(), "PRAGMA writable_schema = 1; DELETE FROM sqlite_master; PRAGMA writable_schema = 0",
                  nullptr, nullptr, nullptr);
    closeTransactionIfOpen();
    database->execute ("VACUUM");
}

void ReportStorage::closeTransactionIfOpen()
{
    try
    {
        if (database != nullptr && database->isInTransaction())
            database->execute ("COMMIT");
    }
    catch (const std::exception& e)
    {
        writeOnlineLogLine (std::string ("Exception in closeTransactionIfOpen: ") + e.what());
        // A commit that fails leaves the transaction open: roll it back so that the lock goes.
        if (database != nullptr && database->isInTransaction())
            sqlite3_exec (database->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void ReportStorage::rollbackTransactionIfOpen()
{
    if (database != nullptr && database->isInTransaction())
        sqlite3_exec (database->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void ReportStorage::moveFileAside()
{
    database.reset();
    const std::string aside = path + ".damaged";
    std::error_code error;
    std::filesystem::rename (path, aside, error);
    if (error)
        std::filesystem::remove (path, error);
    for (const char* suffix : { "-journal", "-wal", "-shm" })
        std::filesystem::remove (path + suffix, error);
    open();
}

void ReportStorage::copyFileAside()
{
    std::error_code error;
    std::filesystem::copy_file (path, path + ".damaged", std::filesystem::copy_options::overwrite_existing, error);
}

std::int64_t ReportStorage::insert (const ReportRow& row)
{
    auto s = database->prepare ("INSERT INTO report (mUserEmail, mPackName, mTotalUsec, mSamplerate, mTotalNumSamples, "
                                "mPluginInstanceId, mInitialTstamp, mLastCallTstamp, mEntryState) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindRowValues (s, row);
    s.run();
    return database->lastInsertId();
}

void ReportStorage::update (const ReportRow& row)
{
    auto s = database->prepare ("UPDATE report SET mUserEmail = ?, mPackName = ?, mTotalUsec = ?, mSamplerate = ?, "
                                "mTotalNumSamples = ?, mPluginInstanceId = ?, mInitialTstamp = ?, "
                                "mLastCallTstamp = ?, mEntryState = ? WHERE mPrimaryId = ?");
    bindRowValues (s, row);
    s.bind (10, row.mPrimaryId);
    s.run();
}

std::int64_t ReportStorage::countClosed (const std::string& email)
{
    auto s = database->prepare ("SELECT COUNT(*) FROM report WHERE (mEntryState = 2) AND (mUserEmail = ?)");
    s.bind (1, email);
    return s.step() ? s.columnInt64 (0) : 0;
}

std::vector<ReportRow> ReportStorage::getClosed (const std::string& email)
{
    auto s = database->prepare ((std::string (selectColumns) + "WHERE (mEntryState = 2) AND (mUserEmail = ?) LIMIT 50").c_str());
    s.bind (1, email);
    return readRows (s);
}

std::vector<ReportRow> ReportStorage::getAll()
{
    auto s = database->prepare ((std::string (selectColumns) + "ORDER BY mPrimaryId").c_str());
    return readRows (s);
}

std::vector<ReportRow> ReportStorage::readRows (SqliteStatement& s)
{
    std::vector<ReportRow> rows;
    while (s.step())
    {
        ReportRow r;
        r.mPrimaryId = s.columnInt64 (0);
        r.mUserEmail = s.columnText (1);
        r.mPackName = s.columnText (2);
        r.mTotalUsec = (std::uint32_t) s.columnInt64 (3);
        r.mSamplerate = (std::uint32_t) s.columnInt64 (4);
        r.mTotalNumSamples = (std::uint32_t) s.columnInt64 (5);
        r.mPluginInstanceId = (std::uint32_t) s.columnInt64 (6);
        r.mInitialTstamp = s.columnInt64 (7);
        r.mLastCallTstamp = s.columnInt64 (8);
        r.mEntryState = (std::int32_t) s.columnInt64 (9);
        rows.push_back (std::move (r));
    }
    return rows;
}

void ReportStorage::remove (std::int64_t primaryId)
{
    auto s = database->prepare ("DELETE FROM report WHERE mPrimaryId = ?");
    s.bind (1, primaryId);
    s.run();
}

std::int64_t ReportStorage::pruneClosed (const std::string& keepEmail, std::int64_t olderThanMs)
{
    auto s = database->prepare ("DELETE FROM report WHERE (mEntryState = 2) AND ((mUserEmail = '') OR "
                                "((mUserEmail <> ?) AND (mLastCallTstamp < ?)))");
    s.bind (1, keepEmail).bind (2, olderThanMs);
    s.run();
    return sqlite3_changes64 (database->handle());
}

void ReportStorage::beginExclusiveTransaction()
{
    database->execute ("BEGIN EXCLUSIVE");
}

void ReportStorage::commit()
{
    database->execute ("COMMIT");
}
