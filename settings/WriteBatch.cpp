/*
 * Opens the transaction only on the first write and ends it with one COMMIT. It sends a ROLLBACK
 * when the commit fails or when the object goes while the transaction is still open.
 */
#include "settings/WriteBatch.h"

#include "qzcore/Names.h"
#include "settings/StatementTemplates.h"

namespace qzmodule {

WriteBatch::~WriteBatch()
{
    if (m_open) m_db.ExecuteSQLStatement(kRollback, qzcore::kDatabaseName);
}

bool WriteBatch::Execute(const CString& statement)
{
    if (!m_open) {
        // A BEGIN that reported failure may still have opened the transaction.
        if (m_db.ExecuteSQLStatement(kBegin, qzcore::kDatabaseName) == 0) {
            m_db.ExecuteSQLStatement(kRollback, qzcore::kDatabaseName);
            return false;
        }
        m_open = true;
    }
    return m_db.ExecuteSQLStatement(statement, qzcore::kDatabaseName) != 0;
}

bool WriteBatch::Finish()
{
    if (!m_open) return true;
    // The flag is cleared before COMMIT is sent, so the destructor never sends a second ROLLBACK,
    // whatever the commit answers.
    m_open = false;
    if (m_db.ExecuteSQLStatement(kCommit, qzcore::kDatabaseName) != 0) return true;
    m_db.ExecuteSQLStatement(kRollback, qzcore::kDatabaseName);
    return false;
}

}  // namespace qzmodule
