// The SQLite backend: the embedded database in one file.
#pragma once

#include <string>

#include "qzdb/Backend.h"

// Opens (creating when missing) the SQLite file at `path` (UTF-8), in WAL mode with a busy
// timeout so that several processes can share it, and creates the UserSettings table and
// its index when they are missing. Returns a backend with one reference owned by the
// caller, or null with the reason in `error`.
IQZDBBackend* OpenSqliteBackend(const std::string& path, std::string& error);
