#include "SqliteHistory.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "SqliteHandles.h"

namespace {

constexpr int kChunkSize = 1 << 20;

// length() reads the size without reading the value.
const char kContentSize[] = "SELECT length(DocContent) FROM UserSettings WHERE rowid=?1";

// A new version of the row's file, with room for its content. Written with VALUES: SQLite
// sizes a zero-filled value without holding it in memory there, and not in INSERT ... SELECT.
const char kAddVersion[] =
    "INSERT INTO UserSettingsHistory "
    "(UserLogName, FilePathName, Version, ContentHash, StoredAt, StoredBy, Remark, ReplacedAt, Content) VALUES ("
    "(SELECT UserLogName FROM UserSettings WHERE rowid=?1), (SELECT FilePathName FROM UserSettings WHERE rowid=?1), "
    "(SELECT COALESCE(MAX(h.Version), 0) + 1 FROM UserSettingsHistory h JOIN UserSettings u "
    "ON h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName WHERE u.rowid=?1), "
    "(SELECT ContentHash FROM UserSettings WHERE rowid=?1), (SELECT StoredAt FROM UserSettings WHERE rowid=?1), "
    "(SELECT StoredBy FROM UserSettings WHERE rowid=?1), (SELECT Remark FROM UserSettings WHERE rowid=?1), "
    "strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), zeroblob(?2))";

const char kDropOldVersions[] =
    "DELETE FROM UserSettingsHistory WHERE ID IN (SELECT h.ID FROM UserSettingsHistory h JOIN UserSettings u "
    "ON h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName WHERE u.rowid = ?1 AND h.Version <= "
    "(SELECT MAX(x.Version) FROM UserSettingsHistory x WHERE x.UserLogName = u.UserLogName "
    "AND x.FilePathName = u.FilePathName) "
    "- (SELECT Versions FROM UserSettingsKeptVersions))";

// The row's content is gone: the mark tells the trigger on replaced content that it is kept.
const char kEmptyContent[] = "UPDATE UserSettings SET DocContent=NULL, ContentHash=?2 WHERE rowid=?1";

bool fail(sqlite3* db, std::string& error)
{
    error = sqlite3_errmsg(db);
    return false;
}

// Runs `sql` with `first` and `second` bound to ?1 and ?2; the first column of its first row
// goes to `value` when given. `found` says whether a row came back.
bool run(sqlite3* db, const char* sql, sqlite3_int64 first, sqlite3_int64 second, sqlite3_int64* value, bool& found,
         std::string& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return fail(db, error);
    SqliteStatement statement(raw);
    sqlite3_bind_int64(raw, 1, first);
    if (sqlite3_bind_parameter_count(raw) > 1) sqlite3_bind_int64(raw, 2, second);
    int rc = sqlite3_step(raw);
    found = rc == SQLITE_ROW && sqlite3_column_type(raw, 0) != SQLITE_NULL;
    if (found && value) *value = sqlite3_column_int64(raw, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
    return rc == SQLITE_DONE || fail(db, error);
}

bool copyContent(sqlite3* db, sqlite3_int64 from, sqlite3_int64 to, int size, std::string& error)
{
    sqlite3_blob* rawSource = nullptr;
    sqlite3_blob* rawTarget = nullptr;
    if (sqlite3_blob_open(db, "main", "UserSettings", "DocContent", from, 0, &rawSource) != SQLITE_OK)
        return fail(db, error);
    SqliteBlob source(rawSource);
    if (sqlite3_blob_open(db, "main", "UserSettingsHistory", "Content", to, 1, &rawTarget) != SQLITE_OK)
        return fail(db, error);
    SqliteBlob target(rawTarget);
    std::vector<char> buffer(static_cast<std::size_t>(std::min(size, kChunkSize)));
    for (int done = 0; done < size;) {
        int piece = std::min(size - done, kChunkSize);
        if (sqlite3_blob_read(rawSource, buffer.data(), piece, done) != SQLITE_OK ||
            sqlite3_blob_write(rawTarget, buffer.data(), piece, done) != SQLITE_OK)
            return fail(db, error);
        done += piece;
    }
    return true;
}

}  // namespace

bool HasHistory(const std::string& table, const std::string& column)
{
    return strcasecmp(table.c_str(), "UserSettings") == 0 && strcasecmp(column.c_str(), "DocContent") == 0;
}

bool KeepReplacedContent(sqlite3* db, sqlite3_int64 rowid, std::string& error)
{
    sqlite3_int64 size = 0;
    bool found = false;
    if (!run(db, kContentSize, rowid, 0, &size, found, error)) return false;
    if (!found) return true;
    if (!run(db, kAddVersion, rowid, size, nullptr, found, error)) return false;
    const sqlite3_int64 version = sqlite3_last_insert_rowid(db);
    return (size == 0 || copyContent(db, rowid, version, static_cast<int>(size), error)) &&
           run(db, kDropOldVersions, rowid, 0, nullptr, found, error);
}

namespace {

// Skips white space from `at`; returns where the next word starts.
std::size_t skipSpace(const std::string& text, std::size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// True when `word` (upper case) stands at `at` in any case and ends there: `at` moves past
// it and the white space after it.
bool takeWord(const std::string& text, std::size_t& at, const char* word)
{
    std::size_t length = std::strlen(word);
    if (text.size() - at < length || strncasecmp(text.c_str() + at, word, length) != 0) return false;
    std::size_t end = at + length;
    if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) return false;
    at = skipSpace(text, end);
    return true;
}

}  // namespace

std::optional<std::string> RemovalCondition(const std::string& statement)
{
    std::size_t at = skipSpace(statement, 0);
    if (!takeWord(statement, at, "DELETE") || !takeWord(statement, at, "FROM") ||
        !takeWord(statement, at, "USERSETTINGS"))
        return std::nullopt;
    std::size_t end = statement.size();
    while (end > at && (statement[end - 1] == ';' || std::isspace(static_cast<unsigned char>(statement[end - 1]))))
        --end;
    if (end == at) return "1";
    if (!takeWord(statement, at, "WHERE") || at >= end) return std::nullopt;
    return statement.substr(at, end - at);
}

bool KeepRemovedContent(sqlite3* db, sqlite3_int64 rowid, std::string& error)
{
    if (!KeepReplacedContent(db, rowid, error)) return false;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kEmptyContent, -1, &raw, nullptr) != SQLITE_OK) return fail(db, error);
    SqliteStatement statement(raw);
    sqlite3_bind_int64(raw, 1, rowid);
    sqlite3_bind_text(raw, 2, kContentKeptMark, -1, SQLITE_STATIC);
    return sqlite3_step(raw) == SQLITE_DONE || fail(db, error);
}
