/*
 * Hands out prepared statements from a fixed set of entries, each keyed by its SQL text. Take
 * reuses a free entry with the same text. Otherwise it prepares the text as a persistent statement
 * and stores it in an empty entry or in the free entry used least recently. The SqliteStatementUse
 * keeps its entry marked busy until its reset returns it. When every entry is busy, the use holds
 * the statement alone in m_own.
 */
#include "SqliteStatementCache.h"

#include <sqlite3.h>

#include <algorithm>

namespace qzdb {

void SqliteStatementUse::reset()
{
    // Only a use backed by an entry has m_inUse. Resetting and clearing the bindings there hands
    // the next Take a clean statement.
    if (m_inUse) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_inUse = false;
        m_inUse = nullptr;
    }
    m_own.reset();
    m_statement = nullptr;
}

int SqliteStatementCache::Take(const std::string& sql, SqliteStatementUse& use, std::string& error)
{
    // Whatever `use` held before is released first, so it never keeps two entries busy.
    use.reset();
    Entry* entry = find(sql);
    if (entry) {
        entry->inUse = true;
        // m_clock only counts up, so a larger lastUse means a more recent use.
        entry->lastUse = ++m_clock;
        use.m_statement = entry->statement.get();
        use.m_inUse = &entry->inUse;
        return SQLITE_OK;
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc =
        sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    SqliteStatement compiled(raw);
    if (rc != SQLITE_OK) return rc;
    const char* end = sql.c_str() + sql.size();
    // Text that is empty or holds only comments prepares to a null statement with SQLITE_OK.
    if (!compiled) {
        error = "the statement is empty";
        return SQLITE_MISUSE;
    }
    // Any text after the first statement is refused, except spaces, tabs and line ends. For
    // example, "SELECT 1; -- x" is refused.
    if (std::any_of(tail, end, [](char ch) { return ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r'; })) {
        error = "the text holds more than one statement";
        return SQLITE_MISUSE;
    }
    use.m_statement = raw;
    entry = room();
    if (!entry) {
        use.m_own = std::move(compiled);
        return SQLITE_OK;
    }
    *entry = Entry{sql, std::move(compiled), true, ++m_clock};
    use.m_inUse = &entry->inUse;
    return SQLITE_OK;
}

// The entry that holds `sql` and is free, or null.
SqliteStatementCache::Entry* SqliteStatementCache::find(const std::string& sql)
{
    for (Entry& entry : m_entries)
        if (!entry.inUse && entry.statement && entry.sql == sql) return &entry;
    return nullptr;
}

// An empty entry, or the free one used least recently (its statement finalized); null when
// every entry is in use.
SqliteStatementCache::Entry* SqliteStatementCache::room()
{
    Entry* chosen = nullptr;
    for (Entry& entry : m_entries) {
        if (entry.inUse) continue;
        if (!entry.statement) return &entry;
        // Among free entries that hold a statement, the smallest lastUse wins.
        if (!chosen || entry.lastUse < chosen->lastUse) chosen = &entry;
    }
    if (chosen) *chosen = Entry();
    return chosen;
}

}  // namespace qzdb
