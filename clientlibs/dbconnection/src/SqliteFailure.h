// The reasons SQLite gives for a failure, made plain where a user must act on them, which
// busy results are worth running again.
#pragma once

#include <chrono>
#include <string>

struct sqlite3;

namespace qzdb {

// The message of the last failure on `db`. A result that ran out of the lock limit says that
// it gave up waiting for a lock (LockTimeout.h); a write refused because the database cannot
// be written says that the database is read-only, and why (`whyReadOnly`, when known: the
// connection was opened for reading only for that reason), else with SQLite's message.
std::string SqliteFailure(sqlite3* db, const std::string& whyReadOnly = "");

// True when `rc` is SQLITE_BUSY that came at once, without waiting for the busy timeout (a
// snapshot gone stale, a lock that could only be had by a deadlock): running the statement
// again from the start may then succeed. A busy result that came after waiting has waited
// the whole limit, and is not run again.
bool BusyCameAtOnce(int rc, std::chrono::steady_clock::time_point started);

}  // namespace qzdb
