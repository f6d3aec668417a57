#include "SqliteSchema.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "SqliteHandles.h"
#include "SqliteHistory.h"

namespace {

// ID is the rowid itself: an integer given by the database on insert, never reused after a
// delete (AUTOINCREMENT). Its INTEGER affinity makes ID='5' compare equal to 5. A new row
// gets the empty UpdateComputer list: downloaded by no computer. ContentHash, StoredAt and
// StoredBy describe the content: its SHA-256 in hex, when and from which computer it was
// stored; all three are null for content that an older program stored.
//
// The content comes last: SQLite sizes a value of zero bytes without holding it in memory
// only in a row's last column, and the transfer library sizes the content so before it
// streams the bytes in.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS UserSettings ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "UserLogName TEXT, "
    "FilePathName TEXT, "
    "UpdateComputer TEXT NOT NULL DEFAULT '', "
    "Remark TEXT, "
    "ContentHash TEXT, "
    "StoredAt TEXT, "
    "StoredBy TEXT, "
    "DocContent BLOB)";

// The columns of the table in its order; tables of older programs lack the three in the
// middle, and are rebuilt in this order.
const char* const kColumns[] = {"ID",          "UserLogName", "FilePathName", "UpdateComputer", "Remark",
                                "ContentHash", "StoredAt",    "StoredBy",     "DocContent"};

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
        {"UserSettings_KeepReplaced", "BEFORE UPDATE OF DocContent",
         std::string("WHEN NEW.ContentHash IS NOT '") + kContentKeptMark + "' "},
        {"UserSettings_KeepRemoved", "BEFORE DELETE", ""},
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

// The names of the columns UserSettings has now, in their order.
bool existingColumns(sqlite3* db, std::vector<std::string>& names, std::string& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(UserSettings)", -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    SqliteStatement statement(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// True when the table has this program's columns in this program's order.
bool hasCurrentColumns(const std::vector<std::string>& names)
{
    return std::equal(names.begin(), names.end(), std::begin(kColumns), std::end(kColumns),
                      [](const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; });
}

// The columns of `names` that the current table has too, as a list for a statement.
std::string sharedColumns(const std::vector<std::string>& names)
{
    std::string list;
    for (const char* column : kColumns)
        for (const std::string& name : names)
            if (strcasecmp(name.c_str(), column) == 0) list += (list.empty() ? "" : ", ") + std::string(column);
    return list;
}

// Brings a table of an older program to the current columns: a new table takes its rows,
// IDs and the count of IDs given out. Every stored content is copied once, row by row.
bool rebuildTable(sqlite3* db, const std::vector<std::string>& names, std::string& error)
{
    const std::string columns = sharedColumns(names);
    return exec(db, "ALTER TABLE UserSettings RENAME TO UserSettings_Older", error) && exec(db, kCreateTable, error) &&
           exec(db, "INSERT INTO UserSettings (" + columns + ") SELECT " + columns + " FROM UserSettings_Older",
                error) &&
           exec(db,
                "UPDATE sqlite_sequence SET seq = MAX(seq, (SELECT seq FROM sqlite_sequence WHERE name = "
                "'UserSettings_Older')) WHERE name = 'UserSettings'",
                error) &&
           exec(db, "DROP TABLE UserSettings_Older", error);
}

// True when the table has every column that older programs made: the ones before
// ContentHash, and DocContent.
bool hasOlderColumns(const std::vector<std::string>& names)
{
    for (const char* column : {"ID", "UserLogName", "FilePathName", "UpdateComputer", "Remark", "DocContent"}) {
        auto same = [&](const std::string& name) { return strcasecmp(name.c_str(), column) == 0; };
        if (std::none_of(names.begin(), names.end(), same)) return false;
    }
    return true;
}

// Creates the table, or rebuilds one that an older program made. A table that is neither
// (some other program made it) is left as it is: statements that need what it lacks fail
// with the database's reason.
bool createOrRebuildTable(sqlite3* db, std::string& error)
{
    std::vector<std::string> names;
    if (!existingColumns(db, names, error)) return false;
    if (names.empty()) return exec(db, kCreateTable, error);
    if (hasCurrentColumns(names) || !hasOlderColumns(names)) return true;
    return rebuildTable(db, names, error);
}

bool createAll(sqlite3* db, std::string& error)
{
    if (!createOrRebuildTable(db, error)) return false;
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
    std::vector<std::string> names;
    std::string ignored;
    if (!existingColumns(db, names, ignored) || !hasCurrentColumns(names)) return false;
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
