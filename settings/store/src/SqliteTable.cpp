#include "SqliteTable.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// A column of this program's table and how it is declared.
struct OwnColumn {
    const char* name;
    const char* declaration;
    bool documented;  // one of the columns every program that uses the table has
};

// ID is the rowid itself: an integer given by the database on insert, never reused after a
// delete (AUTOINCREMENT). Its INTEGER affinity makes ID='5' compare equal to 5. A new row
// gets the empty UpdateComputer list: downloaded by no computer; null, which other programs
// leave, reads as the empty list too and is kept as it is. ContentHash, StoredAt and
// StoredBy describe the content: its SHA-256 in hex, when and from which computer it was
// stored; all three are null for content that another program stored.
//
// The content comes last: SQLite sizes a value of zero bytes without holding it in memory
// only in a row's last column, and the transfer library sizes the content so before it
// streams the bytes in.
const OwnColumn kColumns[] = {
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT", true},
    {"UserLogName", "TEXT", true},
    {"FilePathName", "TEXT", true},
    {"UpdateComputer", "TEXT DEFAULT ''", true},
    {"Remark", "TEXT", true},
    {"ContentHash", "TEXT", false},
    {"StoredAt", "TEXT", false},
    {"StoredBy", "TEXT", false},
    {"DocContent", "BLOB", true},
};
const OwnColumn& kContent = kColumns[std::size(kColumns) - 1];

// The table a rebuild fills before it takes the name UserSettings.
const char kUpgradeTable[] = "UserSettings_Upgrade";

// The count of IDs given out goes over to the new table: no ID of a removed row comes back.
const char kDropUpgradeSequence[] = "DELETE FROM sqlite_sequence WHERE name = 'UserSettings_Upgrade'";
const char kKeepSequence[] =
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('UserSettings_Upgrade', "
    "MAX(COALESCE((SELECT MAX(seq) FROM sqlite_sequence WHERE name = 'UserSettings' COLLATE NOCASE), 0), "
    "COALESCE((SELECT MAX(ID) FROM UserSettings_Upgrade), 0)))";

// The indexes and triggers on the table, indexes first, as they were made.
const char kTableObjects[] =
    "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = 'UserSettings' COLLATE NOCASE "
    "AND sql IS NOT NULL ORDER BY type, rowid";

// A column of the table as it is, from PRAGMA table_info.
struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    std::optional<std::string> defaultValue;
};

using Values = std::vector<std::optional<std::string>>;

// One field of every column of the table, in the columns' order.
bool columnField(IQZDBBackend& backend, const char* field, Values& values, std::string& error)
{
    return backend.QueryColumn(std::string("SELECT ") + field + " FROM pragma_table_info('UserSettings') ORDER BY cid",
                               values, error);
}

// The columns UserSettings has now, in their order; none when it is missing.
bool readColumns(IQZDBBackend& backend, std::vector<Column>& columns, std::string& error)
{
    Values names, types, notNulls, defaults;
    if (!columnField(backend, "name", names, error) || !columnField(backend, "type", types, error) ||
        !columnField(backend, "\"notnull\"", notNulls, error) || !columnField(backend, "dflt_value", defaults, error))
        return false;
    if (types.size() != names.size() || notNulls.size() != names.size() || defaults.size() != names.size()) {
        error = "the table's columns changed while they were read";
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        columns.push_back(
            {names[i].value_or(""), types[i].value_or(""), notNulls[i].value_or("0") != "0", defaults[i]});
    return true;
}

bool sameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool hasColumn(const std::vector<Column>& columns, const char* name)
{
    return std::any_of(columns.begin(), columns.end(),
                       [&](const Column& column) { return sameName(column.name, name); });
}

// This program's column of that name, or null for a column another program added.
const OwnColumn* ownColumn(const std::string& name)
{
    for (const OwnColumn& own : kColumns)
        if (sameName(name, own.name)) return &own;
    return nullptr;
}

bool isCurrent(const std::vector<Column>& columns)
{
    return !columns.empty() && sameName(columns.back().name, kContent.name) &&
           std::all_of(std::begin(kColumns), std::end(kColumns),
                       [&](const OwnColumn& own) { return hasColumn(columns, own.name); });
}

bool hasDocumentedColumns(const std::vector<Column>& columns)
{
    return std::all_of(std::begin(kColumns), std::end(kColumns),
                       [&](const OwnColumn& own) { return !own.documented || hasColumn(columns, own.name); });
}

std::string quoted(const std::string& name)
{
    std::string text = "\"";
    for (char ch : name) text += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return text + "\"";
}

std::string declaration(const OwnColumn& own)
{
    return std::string(own.name) + " " + own.declaration;
}

// How a column is declared in the rebuilt table: this program's way for its own columns,
// the column's type, NOT NULL and default for one that another program added.
std::string declaration(const Column& column)
{
    if (const OwnColumn* own = ownColumn(column.name)) return declaration(*own);
    std::string text = quoted(column.name);
    if (!column.type.empty()) text += " " + column.type;
    if (column.notNull) text += " NOT NULL";
    if (column.defaultValue) text += " DEFAULT (" + *column.defaultValue + ")";
    return text;
}

// The columns of the rebuilt table: those of the table in their order, then the ones of this
// program that it lacks, then the content.
std::string rebuiltColumns(const std::vector<Column>& columns)
{
    std::string list;
    auto add = [&](const std::string& text) { list += (list.empty() ? "" : ", ") + text; };
    for (const Column& column : columns)
        if (!sameName(column.name, kContent.name)) add(declaration(column));
    for (const OwnColumn& own : kColumns)
        if (&own != &kContent && !hasColumn(columns, own.name)) add(declaration(own));
    add(declaration(kContent));
    return list;
}

std::string columnList(const std::vector<Column>& columns)
{
    std::string list;
    for (const Column& column : columns) list += (list.empty() ? "" : ", ") + quoted(column.name);
    return list;
}

bool tableObjects(IQZDBBackend& backend, std::vector<std::string>& objects, std::string& error)
{
    Values values;
    if (!backend.QueryColumn(kTableObjects, values, error)) return false;
    for (const auto& value : values) objects.push_back(value.value_or(""));
    return true;
}

// Gives the rebuilt table its name. The older way of renaming leaves the views and triggers
// of other tables alone: the current one checks them all and fails on any that names
// UserSettings, which is missing at this moment.
bool renameUpgradeTable(IQZDBBackend& backend, std::string& error)
{
    if (!backend.Execute("PRAGMA legacy_alter_table=ON", error)) return false;
    const bool renamed =
        backend.Execute(std::string("ALTER TABLE ") + kUpgradeTable + " RENAME TO UserSettings", error);
    std::string ignored;
    backend.Execute("PRAGMA legacy_alter_table=OFF", ignored);
    return renamed;
}

// Rebuilds the table: a new table takes every row, the count of IDs, and then the name, the
// indexes and the triggers. Every stored content is copied once, row by row.
bool rebuildTable(IQZDBBackend& backend, const std::vector<Column>& columns, std::string& error)
{
    std::vector<std::string> objects;
    const std::string copied = columnList(columns);
    if (!tableObjects(backend, objects, error) ||
        !backend.Execute(std::string("CREATE TABLE ") + kUpgradeTable + " (" + rebuiltColumns(columns) + ")", error) ||
        !backend.Execute(
            std::string("INSERT INTO ") + kUpgradeTable + " (" + copied + ") SELECT " + copied + " FROM UserSettings",
            error) ||
        !backend.Execute(kDropUpgradeSequence, error) || !backend.Execute(kKeepSequence, error) ||
        !backend.Execute("DROP TABLE UserSettings", error) || !renameUpgradeTable(backend, error))
        return false;
    return std::all_of(objects.begin(), objects.end(),
                       [&](const std::string& object) { return backend.Execute(object, error); });
}

std::string createTable()
{
    std::string list;
    for (const OwnColumn& own : kColumns) list += (list.empty() ? "" : ", ") + declaration(own);
    return "CREATE TABLE UserSettings (" + list + ")";
}

}  // namespace

bool HasCurrentTable(IQZDBBackend& backend)
{
    std::vector<Column> columns;
    std::string ignored;
    return readColumns(backend, columns, ignored) && isCurrent(columns);
}

bool CreateOrRebuildTable(IQZDBBackend& backend, std::string& error)
{
    std::vector<Column> columns;
    if (!readColumns(backend, columns, error)) return false;
    if (columns.empty()) return backend.Execute(createTable(), error);
    if (isCurrent(columns) || !hasDocumentedColumns(columns)) return true;
    return rebuildTable(backend, columns, error);
}
