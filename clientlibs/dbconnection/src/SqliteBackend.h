// The SQLite backend: the embedded database in one file.
#pragma once

#include <string>

#include "SqliteHandles.h"
#include "qzdb/Backend.h"

// Opens (creating when missing) the SQLite file at `path` (UTF-8), in WAL mode with a busy
// timeout of QZ_LOCK_TIMEOUT (LockTimeout.h) so that several processes can share it, and
// creates the UserSettings table and its index when they are missing. A database that this
// process may not write (a read-only file, a folder where no journal can be made) is opened
// for reading only, when it holds the table: queries work, and a write fails saying that
// the database is read-only. Returns a backend with one reference owned by the caller, or
// null with the reason in `error`.
IQZDBBackend* OpenSqliteBackend(const std::string& path, std::string& error);

// A backend over the open database `db`, set up for writing (the table created when
// missing) or for reading only (the table must be there). Null when the set-up fails, with
// the reason in `error` and SQLite's result code in `code`.
IQZDBBackend* PrepareSqliteBackend(SqliteDatabase db, bool writable, std::string& error, int& code);
