// Compiled statements of one SQLite connection, kept for their next use: SQLite would
// otherwise compile the same text again every time it runs.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "SqliteHandles.h"

namespace qzdb {

class SqliteStatementCache;

// One compiled statement in use. A statement from the cache is reset, with its parameters
// cleared, and handed back when the object goes (or reset() is called); one compiled apart
// from the cache is finalized.
class SqliteStatementUse {
public:
    SqliteStatementUse() = default;
    ~SqliteStatementUse() { reset(); }
    SqliteStatementUse(const SqliteStatementUse&) = delete;
    SqliteStatementUse& operator=(const SqliteStatementUse&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }
    // Lets go of the statement now.
    void reset();

private:
    friend class SqliteStatementCache;
    sqlite3_stmt* m_statement = nullptr;
    SqliteStatement m_own;    // a statement compiled apart from the cache
    bool* m_inUse = nullptr;  // the cache entry's flag, for a statement of the cache
};

// The cache of one connection, which it must not outlive; it finalizes its statements when
// it goes, so the owner of the connection destroys the cache first. Holds a few statements,
// and lets the least recently used go when a new text needs room. SQLite compiles a cached
// statement again by itself when the schema changed since (a table altered or dropped).
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3* db) : m_db(db) {}

    // Gives `use` the compiled statement of `sql`. The text must hold exactly one statement:
    // a second one is refused, so no value placed in a statement can add a statement of its
    // own. Returns SQLite's result code of compiling (SQLITE_OK when `use` holds a statement);
    // `error` says what is wrong with a text that compiled but cannot be run (empty, or
    // more than one statement), with SQLITE_MISUSE returned.
    int Take(const std::string& sql, SqliteStatementUse& use, std::string& error);

private:
    struct Entry {
        std::string sql;
        SqliteStatement statement;
        bool inUse = false;
        unsigned long lastUse = 0;
    };
    static constexpr std::size_t kEntries = 16;

    Entry* find(const std::string& sql);
    Entry* room();

    sqlite3* m_db;
    std::array<Entry, kEntries> m_entries;
    unsigned long m_clock = 0;
};

}  // namespace qzdb
