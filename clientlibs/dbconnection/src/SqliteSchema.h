// The tables of the settings store in a SQLite file, created when missing and brought up to
// date in place when an older program made them.
#pragma once

#include <string>

struct sqlite3;

// Creates what is missing of UserSettings, its index, the history table UserSettingsHistory,
// the options table UserSettingsOptions, the view UserSettingsKeptVersions that reads the
// number of versions to keep from it, and the triggers that keep them, and rebuilds a table
// that another program made (SqliteTable.h). Runs in one write transaction, so that
// processes opening the same file at once take turns and a failure changes nothing. False
// with SQLite's message in `error`.
bool PrepareSqliteSchema(sqlite3* db, std::string& error);
