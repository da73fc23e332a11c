/*
 * Wraps one SQLite connection and its prepared statements, so that a failed call surfaces as a
 * SqliteError carrying the result code. The database opens the file, switches on extended codes
 * and sets the key before a statement can be made. The statements it hands out keep a pointer to
 * it, so it has to outlive their use. A statement binds its values, then steps, then reads the
 * columns of the row it stands on.
 */
#include "online/SqliteDatabase.h"

#include <sqlite3.h>

#ifndef SQLITE3MC_VERSION_STRING
#error "the encrypting SQLite amalgamation must come before the system's sqlite3.h"
#endif

SqliteError::SqliteError (int code, const std::string& message)
    : std::runtime_error (message), resultCode (code)
{
}

bool SqliteError::meansDamagedFile() const noexcept
{
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqliteDatabase::SqliteDatabase (const std::string& path, const std::string& key)
{
    const int rc = sqlite3_open_v2 (path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        // The message belongs to the connection, so it is copied before the close; without a
        // handle the text comes from the code alone.
        const std::string message = db != nullptr ? sqlite3_errmsg (db) : sqlite3_errstr (rc);
        sqlite3_close (db);
        db = nullptr;
        throw SqliteError (rc, message);
    }
    sqlite3_extended_result_codes (db, 1);
    // Another process's short write waits a little inside SQLite; longer locks fail as busy and
    // the callers' retries take over.
    sqlite3_busy_timeout (db, 250);
    if (const int keyed = sqlite3_key (db, key.data(), (int) key.size()); keyed != SQLITE_OK)
        fail (keyed);
}

SqliteDatabase::~SqliteDatabase()
{
    // The v2 close waits for statements not yet finalised instead of failing.
    sqlite3_close_v2 (db);
}

void SqliteDatabase::fail (int code) const
{
    throw SqliteError (code, db != nullptr ? sqlite3_errmsg (db) : sqlite3_errstr (code));
}

void SqliteDatabase::execute (const char* sql)
{
    if (const int rc = sqlite3_exec (db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        fail (rc);
}

SqliteStatement SqliteDatabase::prepare (const char* sql)
{
    return SqliteStatement (*this, sql);
}

bool SqliteDatabase::isInTransaction() const
{
    return sqlite3_get_autocommit (db) == 0;
}

std::int64_t SqliteDatabase::lastInsertId() const
{
    return sqlite3_last_insert_rowid (db);
}

SqliteStatement::SqliteStatement (SqliteDatabase& d, const char* sql)
    : database (&d)
{
    if (const int rc = sqlite3_prepare_v2 (d.handle(), sql, -1, &statement, nullptr); rc != SQLITE_OK)
        d.fail (rc);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize (statement);
}

SqliteStatement::SqliteStatement (SqliteStatement&& other) noexcept
    : database (other.database), statement (other.statement)
{
    // A null statement makes the finalize in the moved-from object's destructor do nothing.
    other.statement = nullptr;
}

SqliteStatement& SqliteStatement::bind (int index, std::int64_t value)
{
    if (const int rc = sqlite3_bind_int64 (statement, index, (sqlite3_int64) value); rc != SQLITE_OK)
        database->fail (rc);
    return *this;
}

SqliteStatement& SqliteStatement::bind (int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may die at once.
    if (const int rc = sqlite3_bind_text (statement, index, text.data(), (int) text.size(), SQLITE_TRANSIENT); rc != SQLITE_OK)
        database->fail (rc);
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step (statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    database->fail (rc);
}

void SqliteStatement::run()
{
    if (step())
        throw SqliteError (SQLITE_MISUSE, "statement gave a row where none was expected");
}

std::int64_t SqliteStatement::columnInt64 (int column) const
{
    return sqlite3_column_int64 (statement, column);
}

std::string SqliteStatement::columnText (int column) const
{
    // The text is fetched before its byte count, the order SQLite asks for; an SQL NULL gives an
    // empty string.
    const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
    return text != nullptr ? std::string (text, (size_t) sqlite3_column_bytes (statement, column)) : std::string();
}
