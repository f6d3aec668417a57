// The writes of an operation that changes many rows, gathered in one transaction, so that
// the database waits for the disk once for all of them instead of once for each.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

class WriteBatch {
public:
    // Borrows `db` for the life of the object; nothing is sent yet.
    explicit WriteBatch(CQZDBConnect& db) : m_db(db) {}
    // Rolls back a transaction that was opened and not finished (only when an exception
    // passes through the operation).
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Runs the write `statement`, opening the transaction first when this is the first write,
    // so that an operation that writes nothing opens none and the first statement of the
    // transaction takes the database's write lock. False when the transaction cannot be
    // opened or the statement fails.
    bool Execute(const CString& statement);
    // Commits what was written, also after a write that failed, so that every row written
    // before it keeps its change. False when the commit fails; the transaction is then rolled
    // back and none of the writes stays. True when nothing was written.
    bool Finish();

private:
    CQZDBConnect& m_db;
    bool m_open = false;
};

}  // namespace qzmodule
