#include "SqliteJournal.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

#include "SqliteFailure.h"

namespace qzdb {

namespace {

// How often, and how many milliseconds apart, a switch to the write-ahead log is tried
// while another connection is switching or reading at the same moment.
constexpr int kSwitchAttempts = 50;
constexpr int kSwitchPauseMs = 20;

// Runs the journal-mode `pragma` and tells whether the mode in force afterwards is `wanted`.
// SQLITE_OK when the pragma ran (whatever mode it left), SQLITE_BUSY when a lock could not be
// had, or another result code.
int setMode(sqlite3* db, const char* pragma, const char* wanted, bool& isWanted)
{
    isWanted = false;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        isWanted = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), wanted) == 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace

int UseWriteAheadLog(sqlite3* db)
{
    // Switching needs a write lock taken on top of a read lock, and SQLite does not wait for
    // that one: two connections switching at once would otherwise fail one of them at once.
    // A lock held longer than the lock timeout is no such meeting: that is not tried again.
    bool isLog = false;
    auto started = std::chrono::steady_clock::now();
    int rc = setMode(db, "PRAGMA journal_mode=WAL", "wal", isLog);
    for (int attempt = 1; BusyCameAtOnce(rc, started) && attempt < kSwitchAttempts; ++attempt) {
        sqlite3_sleep(kSwitchPauseMs);
        started = std::chrono::steady_clock::now();
        rc = setMode(db, "PRAGMA journal_mode=WAL", "wal", isLog);
    }
    return rc;
}

RollbackJournalWhileAlone::RollbackJournalWhileAlone(sqlite3* db) : m_db(db)
{
    bool isLog = false;
    if (!sqlite3_get_autocommit(m_db) || setMode(m_db, "PRAGMA journal_mode", "wal", isLog) != SQLITE_OK || !isLog)
        return;
    setMode(m_db, "PRAGMA journal_mode=DELETE", "delete", m_switched);
}

RollbackJournalWhileAlone::~RollbackJournalWhileAlone()
{
    if (m_switched) UseWriteAheadLog(m_db);
}

}  // namespace qzdb
