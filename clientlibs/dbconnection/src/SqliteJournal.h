// The journal a large write goes through.
//
// The database normally keeps a write-ahead log, so that readers of other processes go on
// while one writes. A large value then crosses the disk twice: into the log, and from the
// log into the database file. With the rollback journal, pages that a transaction adds past
// the file's old end are not journaled at all, so a new value is written once.
#pragma once

#include <cstdint>

struct sqlite3;

namespace qzdb {

// From this size on a value is worth switching the journal for: below it, the flushes of
// the two switches cost more than writing the value twice.
constexpr std::uint64_t kLargeValue = 8 << 20;

// Puts the file on the write-ahead log, trying again for about a second while other
// connections switch or read at the same moment. SQLITE_OK when the request ran, SQLITE_BUSY
// when it kept meeting others, or the result code of another failure. Where the log cannot
// be had (a file system without shared memory) or the switch kept meeting others, the file
// keeps its rollback journal, which works too, only without readers going on while one
// writes; the next connection to open it tries again.
int UseWriteAheadLog(sqlite3* db);

// Puts the connection on the rollback journal for its lifetime, when no other connection of
// any process has the file open, and goes back to the write-ahead log at its end.
//
// Leaving the log needs an exclusive lock on the file, and every connection in log mode
// holds a shared lock for as long as it is open: so the switch fails at once, without
// waiting, whenever anyone else is there, and the write then goes through the log as
// before. A connection that opens the file meanwhile reads the mode from the file and keeps
// the journal's locks: it waits (within its lock timeout) while the write is under way; the
// value limit of SQLite keeps that to seconds. A write that is killed leaves a journal that
// the next connection rolls back, so the write stays all or nothing. Going back is
// UseWriteAheadLog; should it fail, every connection of this library sets the log again
// when it opens the file.
class RollbackJournalWhileAlone {
public:
    // Switches `db` (not owned; outlives this) when it has no transaction open.
    explicit RollbackJournalWhileAlone(sqlite3* db);
    ~RollbackJournalWhileAlone();
    RollbackJournalWhileAlone(const RollbackJournalWhileAlone&) = delete;
    RollbackJournalWhileAlone& operator=(const RollbackJournalWhileAlone&) = delete;

private:
    sqlite3* m_db;
    bool m_switched = false;  // whether the connection left the log, and so must go back
};

}  // namespace qzdb
