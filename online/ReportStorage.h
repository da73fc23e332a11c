#pragma once

#include "online/ReportRow.h"
#include "online/SqliteDatabase.h"

#include <memory>
#include <string>
#include <vector>

/**
    The encrypted usage database: the table "report" of ReportRow in one file that every instance
    of the product of this user shares, SQLite's file locks deciding between processes.

    Opening creates the table (rebuilding one whose columns differ), checks the file's integrity
    and repairs it: a file this key cannot read, or one that stays damaged, is moved aside to
    "<path>.damaged" (replacing an older one) and a new database is made; a busy or unreachable
    file raises instead, and nothing is deleted. The repair makes a bounded number of rounds.

    No lock of its own: one thread at a time (the report handler's lock). Operations raise
    std::exception (SqliteError for the database's own failures). Never on the audio thread.
*/
class ReportStorage
{
public:
    static constexpr int maxRepairRounds = 3;
    static constexpr int batchSize = 50;

    ReportStorage (const std::string& path, const std::string& key);

    const std::string& getPath() const noexcept { return path; }

    void tryToMakeConsistent();
    bool checkIntegrity();
    void wipeSchema();
    void closeTransactionIfOpen();
    void rollbackTransactionIfOpen();

    std::int64_t insert (const ReportRow& row);
    void update (const ReportRow& row);
    std::int64_t countClosed (const std::string& email);
    std::vector<ReportRow> getClosed (const std::string& email);
    void remove (std::int64_t primaryId);
    /** Deletes the closed rows that can never be sent (no e-mail) and those of other accounts last
        used before the time; returns how many went. */
    std::int64_t pruneClosed (const std::string& keepEmail, std::int64_t olderThanMs);
    void beginExclusiveTransaction();
    void commit();

    /** Every row, by id (for tests and diagnostics). */
    std::vector<ReportRow> getAll();

private:
    void open();
    void syncSchema();
    void moveFileAside();
    void copyFileAside();
    std::vector<ReportRow> readRows (SqliteStatement& statement);

    std::string path, key;
    std::unique_ptr<SqliteDatabase> database;
};
