#include "SqliteSchema.h"

#include <sqlite3.h>

#include <set>
#include <vector>

#include "SqliteHandles.h"
#include "SqliteHistory.h"

namespace {

// ID is the rowid itself: an integer given by the database on insert, never reused after a
// delete (AUTOINCREMENT). Its INTEGER affinity makes ID='5' compare equal to 5. A new row
// gets the empty UpdateComputer list: downloaded by no computer. ContentHash, StoredAt and
// StoredBy describe the content: its SHA-256 in hex, when and from which computer it was
// stored; all three are null for content that an older program stored.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS UserSettings ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "UserLogName TEXT, "
    "FilePathName TEXT, "
    "UpdateComputer TEXT NOT NULL DEFAULT '', "
    "Remark TEXT, "
    "DocContent BLOB, "
    "ContentHash TEXT, "
    "StoredAt TEXT, "
    "StoredBy TEXT)";

// Columns that tables made by older programs lack, with their declarations.
const char* const kAddedColumns[][2] = {
    {"ContentHash", "TEXT"},
    {"StoredAt", "TEXT"},
    {"StoredBy", "TEXT"},
};

// The content a row held before an overwrite or a removal, newest version last. Version
// numbers count up per log name and file path name.
const char* const kCreateStatements[] = {
    "CREATE INDEX IF NOT EXISTS UserSettings_Owner ON UserSettings (UserLogName, FilePathName)",
    "CREATE TABLE IF NOT EXISTS UserSettingsHistory ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "UserLogName TEXT, "
    "FilePathName TEXT, "
    "Version INTEGER NOT NULL, "
    "ContentHash TEXT, "
    "Content BLOB, "
    "StoredAt TEXT, "
    "StoredBy TEXT, "
    "Remark TEXT, "
    "ReplacedAt TEXT)",
    "CREATE INDEX IF NOT EXISTS UserSettingsHistory_Owner ON UserSettingsHistory (UserLogName, FilePathName, Version)",
    "CREATE TABLE IF NOT EXISTS UserSettingsOptions (Name TEXT PRIMARY KEY, Value TEXT)",
    "INSERT OR IGNORE INTO UserSettingsOptions (Name, Value) VALUES ('HistoryVersions', '10')",
    // New content reaches no computer yet: every computer's mark goes with the old content,
    // in the same transaction that stores the new one.
    "CREATE TRIGGER IF NOT EXISTS UserSettings_ClearMarks AFTER UPDATE OF DocContent ON UserSettings "
    "BEGIN UPDATE UserSettings SET UpdateComputer = '' WHERE ID = NEW.ID; END",
    // A writer that replaces the content without a hash of it (an older program) leaves none:
    // the old hash would call the new content damaged.
    "CREATE TRIGGER IF NOT EXISTS UserSettings_ForgetStaleHash AFTER UPDATE OF DocContent ON UserSettings "
    "WHEN NEW.ContentHash IS OLD.ContentHash "
    "BEGIN UPDATE UserSettings SET ContentHash = NULL, StoredAt = NULL, StoredBy = NULL WHERE ID = NEW.ID; END",
    // One row per user and file: two uploads that both found no row insert one row, and the
    // second learns that it came late. Rows that older programs doubled stay as they are.
    "CREATE TRIGGER IF NOT EXISTS UserSettings_OneRowPerFile BEFORE INSERT ON UserSettings "
    "WHEN EXISTS (SELECT 1 FROM UserSettings WHERE UserLogName = NEW.UserLogName AND FilePathName = NEW.FilePathName) "
    "BEGIN SELECT RAISE(ABORT, 'the user has a stored file of that name already'); END",
};

// What an overwrite or a removal does with the content it replaces: keeps it as the next
// version of its file, and lets go of the versions beyond the number the options keep. An
// overwrite through the transfer library has kept it already, chunk by chunk, and says so
// with its mark in ContentHash.
const char kKeepOldContent[] =
    "BEGIN "
    "INSERT INTO UserSettingsHistory "
    "(UserLogName, FilePathName, Version, ContentHash, Content, StoredAt, StoredBy, Remark, ReplacedAt) "
    "SELECT OLD.UserLogName, OLD.FilePathName, COALESCE(MAX(Version), 0) + 1, OLD.ContentHash, "
    "OLD.DocContent, OLD.StoredAt, OLD.StoredBy, OLD.Remark, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') "
    "FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName; "
    "DELETE FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName "
    "AND Version <= (SELECT MAX(Version) FROM UserSettingsHistory "
    "WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName) "
    "- (SELECT CAST(Value AS INTEGER) FROM UserSettingsOptions WHERE Name = 'HistoryVersions'); "
    "END";

// The triggers that keep old content, by name and the event they follow.
struct KeepTrigger {
    const char* name;
    const char* event;
    std::string when;
};

const std::vector<KeepTrigger>& keepTriggers()
{
    static const std::vector<KeepTrigger> triggers{
        {"UserSettings_KeepReplaced", "AFTER UPDATE OF DocContent",
         std::string("WHEN OLD.DocContent IS NOT NULL AND NEW.ContentHash IS NOT '") + kContentKeptMark + "' "},
        {"UserSettings_KeepRemoved", "AFTER DELETE", "WHEN OLD.DocContent IS NOT NULL "},
    };
    return triggers;
}

// The objects a file that is up to date holds.
const char kCountObjects[] =
    "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('UserSettingsHistory', 'UserSettingsOptions', "
    "'UserSettings_ClearMarks', 'UserSettings_KeepReplaced', 'UserSettings_KeepRemoved', "
    "'UserSettings_OneRowPerFile', 'UserSettings_ForgetStaleHash')";
constexpr int kObjects = 7;

bool exec(sqlite3* db, const std::string& sql, std::string& error)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// The names of the columns UserSettings has now.
bool existingColumns(sqlite3* db, std::set<std::string>& names, std::string& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(UserSettings)", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    SqliteStatement statement(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        names.insert(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool addMissingColumns(sqlite3* db, std::string& error)
{
    std::set<std::string> names;
    if (!existingColumns(db, names, error)) return false;
    for (const auto& [name, type] : kAddedColumns)
        if (!names.count(name) &&
            !exec(db, std::string("ALTER TABLE UserSettings ADD COLUMN ") + name + " " + type, error))
            return false;
    return true;
}

bool createAll(sqlite3* db, std::string& error)
{
    if (!exec(db, kCreateTable, error) || !addMissingColumns(db, error)) return false;
    for (const char* statement : kCreateStatements)
        if (!exec(db, statement, error)) return false;
    for (const KeepTrigger& trigger : keepTriggers()) {
        std::string create = std::string("CREATE TRIGGER IF NOT EXISTS ") + trigger.name + " " + trigger.event +
                             " ON UserSettings " + trigger.when;
        if (!exec(db, create + kKeepOldContent, error)) return false;
    }
    return true;
}

// True when the file holds every table, column and trigger already, so that opening it
// needs no write (and works on a file that cannot be written).
bool upToDate(sqlite3* db)
{
    std::set<std::string> names;
    std::string ignored;
    if (!existingColumns(db, names, ignored)) return false;
    for (const auto& column : kAddedColumns)
        if (!names.count(column[0])) return false;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kCountObjects, -1, &raw, nullptr) != SQLITE_OK) return false;
    SqliteStatement statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == kObjects;
}

}  // namespace

bool PrepareSqliteSchema(sqlite3* db, std::string& error)
{
    if (upToDate(db)) return true;
    if (!exec(db, "BEGIN IMMEDIATE", error)) return false;
    if (createAll(db, error) && exec(db, "COMMIT", error)) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
