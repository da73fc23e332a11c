#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

/** A failed SQLite call, with its result code. */
class SqliteError : public std::runtime_error
{
public:
    SqliteError (int code, const std::string& message);
    int code() const noexcept { return resultCode; }
    /** The file is not a database of this key, or it is damaged. */
    bool meansDamagedFile() const noexcept;

private:
    int resultCode;
};

class SqliteStatement;

/**
    One connection to an (encrypted) SQLite database file. Statements are prepared and take their
    values through bound parameters only. Not thread-safe: one user at a time.
*/
class SqliteDatabase
{
public:
    /** Opens or creates the file and sets the cipher key (a passphrase of the key's bytes). */
    SqliteDatabase (const std::string& path, const std::string& key);
    ~SqliteDatabase();
    SqliteDatabase (const SqliteDatabase&) = delete;
    SqliteDatabase& operator= (const SqliteDatabase&) = delete;

    void execute (const char* sql);
    SqliteStatement prepare (const char* sql);
    bool isInTransaction() const;
    std::int64_t lastInsertId() const;
    sqlite3* handle() const noexcept { return db; }

    [[noreturn]] void fail (int code) const;

private:
    sqlite3* db = nullptr;
};

class SqliteStatement
{
public:
    SqliteStatement (SqliteDatabase& database, const char* sql);
    ~SqliteStatement();
    SqliteStatement (SqliteStatement&& other) noexcept;
    SqliteStatement (const SqliteStatement&) = delete;
    SqliteStatement& operator= (const SqliteStatement&) = delete;

    SqliteStatement& bind (int index, std::int64_t value);
    SqliteStatement& bind (int index, const std::string& text);

    /** True while a row is ready; false when done. */
    bool step();
    /** Steps once and expects completion. */
    void run();

    std::int64_t columnInt64 (int column) const;
    std::string columnText (int column) const;

private:
    SqliteDatabase* database;
    sqlite3_stmt* statement = nullptr;
};
