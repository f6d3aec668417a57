/*
 * Copies the value of a column that a keep rule names into a separate copy row, so that the value
 * survives an overwrite or a removal. KeepValue reads the value's length, runs the rule's addCopy
 * with the row id and that size to add the target row, then streams the bytes across through two
 * blob handles, one piece at a time, and finally runs afterCopy. KeepRemovedValue does the same,
 * then nulls the column and writes the rule's mark. Every statement is built by pasting the rule's
 * names into SQL text, which is why IsUsableRule demands plain identifiers.
 */
#include "SqliteKeeping.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "RowQuery.h"
#include "SqliteHandles.h"

namespace qzdb {

namespace {

// The copy moves at most this many bytes per piece. A value of 2.5 MiB goes across as 1 MiB, 1 MiB
// and then 0.5 MiB.
constexpr int kChunkSize = 1 << 20;

bool fail(sqlite3* db, std::string& error)
{
    error = sqlite3_errmsg(db);
    return false;
}

// Runs `sql` with `first` and `second` bound to ?1 and ?2 (when it has them); the first
// column of its first row goes to `value` when given. `found` says whether a row with a
// value came back.
bool run(sqlite3* db, const std::string& sql, sqlite3_int64 first, sqlite3_int64 second, sqlite3_int64* value,
         bool& found, std::string& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return fail(db, error);
    SqliteStatement statement(raw);
    // A parameter is bound only when the statement has it. So addCopy and afterCopy may use ?1, ?1
    // and ?2, or neither.
    if (sqlite3_bind_parameter_count(raw) > 0) sqlite3_bind_int64(raw, 1, first);
    if (sqlite3_bind_parameter_count(raw) > 1) sqlite3_bind_int64(raw, 2, second);
    int rc = sqlite3_step(raw);
    // No row and a NULL first column both give found false. Since length(NULL) is NULL, a null
    // value counts as nothing to keep.
    found = rc == SQLITE_ROW && sqlite3_column_type(raw, 0) != SQLITE_NULL;
    if (found && value) *value = sqlite3_column_int64(raw, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
    return rc == SQLITE_DONE || fail(db, error);
}

bool copyValue(sqlite3* db, const KeepRule& rule, sqlite3_int64 from, sqlite3_int64 to, int size, std::string& error)
{
    sqlite3_blob* rawSource = nullptr;
    sqlite3_blob* rawTarget = nullptr;
    // The source is opened read-only (flag 0) and the target writable (flag 1). sqlite3_blob_write
    // cannot grow a value, so the row that addCopy adds must already hold `size` bytes in
    // copyColumn.
    if (sqlite3_blob_open(db, "main", rule.table.c_str(), rule.column.c_str(), from, 0, &rawSource) != SQLITE_OK)
        return fail(db, error);
    SqliteBlob source(rawSource);
    if (sqlite3_blob_open(db, "main", rule.copyTable.c_str(), rule.copyColumn.c_str(), to, 1, &rawTarget) != SQLITE_OK)
        return fail(db, error);
    SqliteBlob target(rawTarget);
    // Here `size` is above zero, so the buffer holds between 1 byte and one chunk.
    std::vector<char> buffer(static_cast<std::size_t>(std::min(size, kChunkSize)));
    for (int done = 0; done < size;) {
        int piece = std::min(size - done, kChunkSize);
        // The same offset is used in both values, so after the loop the target holds the source
        // byte for byte.
        if (sqlite3_blob_read(rawSource, buffer.data(), piece, done) != SQLITE_OK ||
            sqlite3_blob_write(rawTarget, buffer.data(), piece, done) != SQLITE_OK)
            return fail(db, error);
        done += piece;
    }
    return true;
}

// Skips white space from `at`; returns where the next word starts.
std::size_t skipSpace(const std::string& text, std::size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// True when `word` stands at `at` in any case and ends there: `at` moves past it and the
// white space after it.
bool takeWord(const std::string& text, std::size_t& at, const std::string& word)
{
    // `at` never passes text.size(), so the subtraction cannot wrap. The length check comes before
    // strncasecmp reads past the end.
    if (text.size() - at < word.size() || strncasecmp(text.c_str() + at, word.c_str(), word.size()) != 0) return false;
    std::size_t end = at + word.size();
    // The word must end at a boundary. "DELETEX" or "Docs_old" does not match "DELETE" or "Docs".
    if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) return false;
    at = skipSpace(text, end);
    return true;
}

}  // namespace

bool IsUsableRule(const KeepRule& rule, std::string& error)
{
    // Every name that ends up in built SQL is checked, including the columns that whenReplaced
    // sets.
    for (const std::string* name : {&rule.table, &rule.column, &rule.copyTable, &rule.copyColumn, &rule.markColumn})
        if (!IsPlainIdentifier(*name)) {
            error = "the keep rule names '" + *name + "', which is not a plain identifier";
            return false;
        }
    for (const auto& entry : rule.whenReplaced)
        if (!IsPlainIdentifier(entry.first)) {
            error = "the keep rule sets '" + entry.first + "', which is not a plain identifier";
            return false;
        }
    return true;
}

bool RuleCovers(const KeepRule& rule, const std::string& table, const std::string& column)
{
    return strcasecmp(table.c_str(), rule.table.c_str()) == 0 && strcasecmp(column.c_str(), rule.column.c_str()) == 0;
}

bool KeepValue(sqlite3* db, const KeepRule& rule, sqlite3_int64 rowid, std::string& error)
{
    // length() reads the size without reading the value.
    const std::string sizeQuery = "SELECT length(" + rule.column + ") FROM " + rule.table + " WHERE rowid=?1";
    sqlite3_int64 size = 0;
    bool found = false;
    if (!run(db, sizeQuery, rowid, 0, &size, found, error)) return false;
    // A missing row or a null value leaves nothing to copy, which counts as success.
    if (!found) return true;
    if (!run(db, rule.addCopy, rowid, size, nullptr, found, error)) return false;
    // The copy row is the one that addCopy inserted last on this connection.
    const sqlite3_int64 copy = sqlite3_last_insert_rowid(db);
    // An empty value opens no blobs: the row from addCopy already matches it.
    return (size == 0 || copyValue(db, rule, rowid, copy, static_cast<int>(size), error)) &&
           run(db, rule.afterCopy, rowid, 0, nullptr, found, error);
}

std::optional<std::string> RemovalCondition(const std::string& statement, const std::string& table)
{
    std::size_t at = skipSpace(statement, 0);
    // The table must follow as a bare word. A quoted or schema-qualified name such as main.Docs
    // gives nothing.
    if (!takeWord(statement, at, "DELETE") || !takeWord(statement, at, "FROM") || !takeWord(statement, at, table))
        return std::nullopt;
    std::size_t end = statement.size();
    // Trailing semicolons and white space are dropped. For "delete from Docs where ID=3 ;" with
    // table Docs, the result is "ID=3".
    while (end > at && (statement[end - 1] == ';' || std::isspace(static_cast<unsigned char>(statement[end - 1]))))
        --end;
    // No condition left means every row is removed, hence "1".
    if (end == at) return "1";
    // "DELETE FROM Docs WHERE" with no condition, or any word other than WHERE, gives nothing.
    if (!takeWord(statement, at, "WHERE") || at >= end) return std::nullopt;
    return statement.substr(at, end - at);
}

bool KeepRemovedValue(sqlite3* db, const KeepRule& rule, sqlite3_int64 rowid, std::string& error)
{
    // The copy must be made before the column is nulled, or there would be nothing left to keep.
    if (!KeepValue(db, rule, rowid, error)) return false;
    const std::string empty =
        "UPDATE " + rule.table + " SET " + rule.column + "=NULL, " + rule.markColumn + "=?2 WHERE rowid=?1";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, empty.c_str(), -1, &raw, nullptr) != SQLITE_OK) return fail(db, error);
    SqliteStatement statement(raw);
    sqlite3_bind_int64(raw, 1, rowid);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the mark before the step.
    sqlite3_bind_text(raw, 2, rule.mark.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(raw) == SQLITE_DONE || fail(db, error);
}

}  // namespace qzdb
