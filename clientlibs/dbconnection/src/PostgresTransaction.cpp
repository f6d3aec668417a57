/*
 * Begin records in m_open whether the opening statement ran, and the destructor sends ROLLBACK
 * only while that flag still holds.
 */
#include "PostgresTransaction.h"

namespace qzdb {

PostgresTransaction::~PostgresTransaction()
{
    if (!m_open) return;
    std::string ignored;
    m_session.Run("ROLLBACK", ignored);
}

bool PostgresTransaction::Begin(const std::string& begin, std::string& error)
{
    m_open = m_session.Run(begin, error);
    return m_open;
}

bool PostgresTransaction::Commit(std::string& error)
{
    // Cleared before COMMIT runs because the transaction is over whatever COMMIT answers, so the
    // destructor must not send a ROLLBACK afterwards.
    m_open = false;
    PostgresResult result;
    if (!m_session.Run("COMMIT", result, error)) return false;
    if (result.CommandTag() == "COMMIT") return true;
    error = "the transaction failed and was rolled back";
    return false;
}

}  // namespace qzdb
