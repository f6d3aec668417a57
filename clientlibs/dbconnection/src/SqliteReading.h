// Reading a SQLite file that this process may not write, without leaving anything behind.
//
// While a file on the write-ahead log is open it has two companions beside it: the log
// ("-wal") and the log's shared-memory index ("-shm"). A connection that opens the file
// creates them when they are missing, also one that may only read; they then belong to the
// reader, with the file's mode, and a later writer cannot write them. So a process that may
// not write the file opens it as SQLite allows without making them:
// - when the file is on the log and a companion is missing (nobody has the file open),
//   immutable: SQLite reads the file alone, without the companions and without locks of its
//   own. The connection then holds the shared lock of the file through its own file handle,
//   as any reading connection does: a writer that comes meanwhile writes into a log of its
//   own, and can neither copy the log back into the file when it closes nor leave the log
//   for the rollback journal, since both need the exclusive lock. (A log that grows past the
//   automatic checkpoint, 1000 pages, while the reader reads is copied back all the same.)
// - else (both companions are there because a writer has the file open or left them, the
//   file is on the rollback journal, or a writer holds the exclusive lock): for reading
//   only, which creates nothing then.
#pragma once

#include <string>

#include "SqliteHandles.h"

namespace qzdb {

// Why this process may not write the database at `path` (UTF-8): the file, its folder or one
// of its companions that it cannot write, with the system's reason, the owner and the mode.
// Empty when it may write them all, or when the file does not exist (the open then creates
// it or says why not). `leftBehind` tells that the reason is a companion alone: the file and
// its folder could be written.
std::string WhyOnlyReading(const std::string& path, bool& leftBehind);

// Opens the file at `path` for reading only, as above, into `db`. SQLITE_OK, or SQLite's
// result code with its message in `error`.
int OpenSqliteForReading(const std::string& path, SqliteDatabase& db, std::string& error);

}  // namespace qzdb
