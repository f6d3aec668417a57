#include "SqliteJournal.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// Sets the journal mode with `pragma` and tells whether the mode is now `wanted`. The
// pragma answers with the mode in force; a lock it cannot get makes it fail.
bool setMode(sqlite3* db, const char* pragma, const char* wanted)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK) return false;
    bool done = sqlite3_step(statement) == SQLITE_ROW &&
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), wanted) == 0;
    sqlite3_finalize(statement);
    return done;
}

}  // namespace

RollbackJournalWhileAlone::RollbackJournalWhileAlone(sqlite3* db) : m_db(db)
{
    if (sqlite3_get_autocommit(m_db) && setMode(m_db, "PRAGMA journal_mode", "wal"))
        m_switched = setMode(m_db, "PRAGMA journal_mode=DELETE", "delete");
}

RollbackJournalWhileAlone::~RollbackJournalWhileAlone()
{
    if (m_switched) setMode(m_db, "PRAGMA journal_mode=WAL", "wal");
}
