#include "SqliteSchema.h"

#include <sqlite3.h>

#include <vector>

#include "SqliteFailure.h"
#include "SqliteHandles.h"
#include "SqliteHistory.h"
#include "SqliteTable.h"
#include "qzdb/HistoryVersions.h"

namespace {

// The index of the table; the history table, which holds the content a row held before an
// overwrite or a removal (version numbers count up per log name and file path name); the
// options; and the triggers that keep marks, hashes and rows right.
const char* const kCreateStatements[] = {
    "CREATE INDEX IF NOT EXISTS UserSettings_Owner ON UserSettings (UserLogName, FilePathName)",
    "CREATE TABLE IF NOT EXISTS UserSettingsHistory ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "UserLogName TEXT, "
    "FilePathName TEXT, "
    "Version INTEGER NOT NULL, "
    "ContentHash TEXT, "
    "StoredAt TEXT, "
    "StoredBy TEXT, "
    "Remark TEXT, "
    "ReplacedAt TEXT, "
    "Content BLOB)",
    "CREATE INDEX IF NOT EXISTS UserSettingsHistory_Owner ON UserSettingsHistory (UserLogName, FilePathName, Version)",
    "CREATE TABLE IF NOT EXISTS UserSettingsOptions (Name TEXT PRIMARY KEY, Value TEXT)",
    "INSERT OR IGNORE INTO UserSettingsOptions (Name, Value) VALUES ('HistoryVersions', '10')",
    // New content reaches no computer yet: every computer's mark goes with the old content,
    // in the same transaction that stores the new one (the transfer library clears the marks
    // itself, in the statement that sizes the content).
    "CREATE TRIGGER IF NOT EXISTS UserSettings_ClearMarks AFTER UPDATE OF DocContent ON UserSettings "
    "WHEN NEW.UpdateComputer IS NOT '' "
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

// How many versions of each file are kept: the option when it is a whole number from 0 to
// the most (digits alone; CAST makes a longer number the largest integer), else the
// default. One row, also when the option is missing.
std::string keptVersionsView()
{
    return std::string(
               "CREATE VIEW IF NOT EXISTS UserSettingsKeptVersions AS SELECT CASE WHEN Value <> '' "
               "AND Value NOT GLOB '*[^0-9]*' AND CAST(Value AS INTEGER) <= ") +
           std::to_string(kMaxHistoryVersions) + " THEN CAST(Value AS INTEGER) ELSE " +
           std::to_string(kDefaultHistoryVersions) + " END AS Versions FROM (SELECT (" + kSelectHistoryVersions +
           ") AS Value)";
}

// What an overwrite or a removal does with the content it replaces: keeps it as the next
// version of its file, and lets go of the versions beyond the number the options keep. An
// overwrite through the transfer library has kept it already, chunk by chunk, and says so
// with its mark in ContentHash.
//
// The content is read through the row, not through OLD: a trigger that names OLD.DocContent
// makes every update of the column read the old value whole into memory, even one the
// trigger then passes over.
const char kKeepOldContent[] =
    "BEGIN "
    "INSERT INTO UserSettingsHistory "
    "(UserLogName, FilePathName, Version, ContentHash, StoredAt, StoredBy, Remark, ReplacedAt, Content) "
    "SELECT u.UserLogName, u.FilePathName, (SELECT COALESCE(MAX(h.Version), 0) + 1 FROM UserSettingsHistory h "
    "WHERE h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName), u.ContentHash, u.StoredAt, "
    "u.StoredBy, u.Remark, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), u.DocContent "
    "FROM UserSettings u WHERE u.ID = OLD.ID AND u.DocContent IS NOT NULL; "
    "DELETE FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName "
    "AND Version <= (SELECT MAX(Version) FROM UserSettingsHistory "
    "WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName) "
    "- (SELECT Versions FROM UserSettingsKeptVersions); "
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
        {"UserSettings_KeepReplaced", "BEFORE UPDATE OF DocContent",
         std::string("WHEN NEW.ContentHash IS NOT '") + kContentKeptMark + "' "},
        {"UserSettings_KeepRemoved", "BEFORE DELETE", ""},
    };
    return triggers;
}

// The objects a file that is up to date holds.
const char kCountObjects[] =
    "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('UserSettingsHistory', 'UserSettingsOptions', "
    "'UserSettingsKeptVersions', 'UserSettings_ClearMarks', 'UserSettings_KeepReplaced', "
    "'UserSettings_KeepRemoved', 'UserSettings_OneRowPerFile', 'UserSettings_ForgetStaleHash')";
constexpr int kObjects = 8;

// Creates what is missing. The triggers that keep old content are made anew: those of older
// programs read the option as it is, and a value that is no number made them keep nothing or
// fail.
bool createAll(sqlite3* db, std::string& error)
{
    if (!CreateOrRebuildTable(db, error)) return false;
    for (const char* statement : kCreateStatements)
        if (!SqliteExec(db, statement, error)) return false;
    if (!SqliteExec(db, keptVersionsView(), error)) return false;
    for (const KeepTrigger& trigger : keepTriggers()) {
        std::string create =
            std::string("CREATE TRIGGER ") + trigger.name + " " + trigger.event + " ON UserSettings " + trigger.when;
        if (!SqliteExec(db, std::string("DROP TRIGGER IF EXISTS ") + trigger.name, error) ||
            !SqliteExec(db, create + kKeepOldContent, error))
            return false;
    }
    return true;
}

// True when the file holds every table, column and trigger already, so that opening it
// needs no write (and works on a file that cannot be written).
bool upToDate(sqlite3* db)
{
    if (!HasCurrentTable(db)) return false;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kCountObjects, -1, &raw, nullptr) != SQLITE_OK) return false;
    SqliteStatement statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == kObjects;
}

}  // namespace

bool PrepareSqliteSchema(sqlite3* db, std::string& error)
{
    if (upToDate(db)) return true;
    if (!SqliteExec(db, "BEGIN IMMEDIATE", error)) return false;
    if (createAll(db, error) && SqliteExec(db, "COMMIT", error)) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
