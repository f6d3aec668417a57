#include "SqliteSchema.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "SqliteFileMode.h"
#include "SqliteTable.h"
#include "StoreTransaction.h"
#include "qzstore/HistoryVersions.h"

namespace {

// The text that an overwrite through the transfer library puts in ContentHash while it runs:
// it tells the triggers that the old content is kept already, and has the length of a hash,
// so that the hash can take its place without the row being written again. No hash ever
// reads so.
const char kContentKeptMark[] = "#kept-while-the-content-is-written##############################";
static_assert(sizeof(kContentKeptMark) == 65, "the mark has the length of a SHA-256 in hex");

// Content from this size up is kept chunk by chunk before a removal: the trigger's copy holds
// a value in memory several times over.
constexpr std::uint64_t kLargeRemovedContent = 1 << 20;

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
    // in the same transaction that stores the new one (a transfer clears the marks by the
    // keep rule below, in the statement that sizes the content).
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
// overwrite through the transfer library has kept it already, chunk by chunk (the keep rule
// below), and says so with its mark in ContentHash.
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
bool createAll(IQZDBBackend& backend, std::string& error)
{
    if (!CreateOrRebuildTable(backend, error)) return false;
    for (const char* statement : kCreateStatements)
        if (!backend.Execute(statement, error)) return false;
    if (!backend.Execute(keptVersionsView(), error)) return false;
    for (const KeepTrigger& trigger : keepTriggers()) {
        std::string create =
            std::string("CREATE TRIGGER ") + trigger.name + " " + trigger.event + " ON UserSettings " + trigger.when;
        if (!backend.Execute(std::string("DROP TRIGGER IF EXISTS ") + trigger.name, error) ||
            !backend.Execute(create + kKeepOldContent, error))
            return false;
    }
    return true;
}

// True when the file holds every table, column and trigger already, so that opening it
// needs no write (and works on a file that cannot be written).
bool upToDate(IQZDBBackend& backend)
{
    std::vector<std::optional<std::string>> count;
    std::string ignored;
    return HasCurrentTable(backend) && backend.QueryColumn(kCountObjects, count, ignored) && count.size() == 1 &&
           count[0] == std::to_string(kObjects);
}

// Creates what is missing in one write transaction, so that processes opening the same file
// at once take turns and a failure changes nothing.
bool createMissing(IQZDBBackend& backend, std::string& error)
{
    if (upToDate(backend)) return true;
    StoreTransaction transaction(backend);
    return transaction.Begin("BEGIN IMMEDIATE", error) && createAll(backend, error) && transaction.Commit(error);
}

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

// The versions of the row's file beyond the number the options keep.
const char kDropOldVersions[] =
    "DELETE FROM UserSettingsHistory WHERE ID IN (SELECT h.ID FROM UserSettingsHistory h JOIN UserSettings u "
    "ON h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName WHERE u.rowid = ?1 AND h.Version <= "
    "(SELECT MAX(x.Version) FROM UserSettingsHistory x WHERE x.UserLogName = u.UserLogName "
    "AND x.FilePathName = u.FilePathName) "
    "- (SELECT Versions FROM UserSettingsKeptVersions))";

// What the backend does with content that a transfer replaces or a removal of large content
// removes: the same as the triggers above, chunk by chunk, and the marks go with it.
IQZDBBackend::KeepRule keepRule()
{
    IQZDBBackend::KeepRule rule;
    rule.table = "UserSettings";
    rule.column = "DocContent";
    rule.addCopy = kAddVersion;
    rule.copyTable = "UserSettingsHistory";
    rule.copyColumn = "Content";
    rule.afterCopy = kDropOldVersions;
    rule.whenReplaced = {{"UpdateComputer", ""}};
    rule.markColumn = "ContentHash";
    rule.mark = kContentKeptMark;
    rule.largeRemoved = kLargeRemovedContent;
    return rule;
}

}  // namespace

bool PrepareSqliteStore(IQZDBBackend& backend, std::string& error)
{
    if (backend.OnlyReads()) {
        std::vector<std::optional<std::string>> none;
        if (!backend.QueryColumn("SELECT 1 FROM UserSettings LIMIT 0", none, error)) {
            error = "the database opens for reading only, so its tables cannot be made: " + error;
            return false;
        }
    } else {
        NarrowNewSqliteFile(backend);
        if (!createMissing(backend, error)) return false;
    }
    return backend.SetKeepRule(keepRule(), error);
}
