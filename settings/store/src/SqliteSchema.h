// The tables of the settings store in a SQLite file, created when missing and brought up to
// date in place when an older program made them, and the rules that keep their content.
#pragma once

#include <string>

#include "qzdb/Backend.h"

// Creates what is missing of UserSettings, its index, the history table UserSettingsHistory,
// the options table UserSettingsOptions, the view UserSettingsKeptVersions that reads the
// number of versions to keep from it, and the triggers that keep them, and rebuilds a table
// that another program made (SqliteTable.h), in one write transaction; then gives `backend`
// the rule by which it keeps replaced and removed content itself. On a connection that only
// reads, the table must be there and nothing is made. False with the reason in `error`.
bool PrepareSqliteStore(IQZDBBackend& backend, std::string& error);
