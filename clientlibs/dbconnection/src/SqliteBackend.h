// The SQLite backend: the embedded database in one file.
#pragma once

#include <optional>
#include <string>

#include "SqliteHandles.h"
#include "qzdb/Backend.h"

namespace qzdb {

// Opens (creating when missing) the SQLite file at `path` (UTF-8), in WAL mode with a busy
// timeout of QZ_LOCK_TIMEOUT (LockTimeout.h) so that several processes can share it. A
// database that this process may not write (a read-only file, a folder where no journal can
// be made, a companion file of the log that it cannot write) is opened for reading only,
// leaving nothing behind (SqliteReading.h): queries work, and a write fails
// saying that the database is read-only and why. When the reason is a companion file alone,
// a warning on standard error says so at once. Returns a backend with one reference owned by
// the caller, or null with the reason in `error`.
IQZDBBackend* OpenSqliteBackend(const std::string& path, std::string& error);

// A backend over the open database `db`, set up for writing, or for reading only when
// `whyReadOnly` is given (a write that fails says the database is read-only with this reason,
// or SQLite's message when it is empty). Null when the set-up fails, with the reason in `error` and SQLite's result
// code in `code`.
IQZDBBackend* PrepareSqliteBackend(SqliteDatabase db, const std::optional<std::string>& whyReadOnly, std::string& error,
                                   int& code);

}  // namespace qzdb
