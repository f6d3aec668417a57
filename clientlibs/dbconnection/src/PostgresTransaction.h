// PostgresTransaction: a transaction that is rolled back unless it is committed.
#pragma once

#include <string>

#include "PostgresSession.h"

namespace qzdb {

class PostgresTransaction {
public:
    // Uses `session`, which must outlive the transaction.
    explicit PostgresTransaction(PostgresSession& session) : m_session(session) {}
    // Rolls back a transaction that was begun and not committed.
    ~PostgresTransaction();
    PostgresTransaction(const PostgresTransaction&) = delete;
    PostgresTransaction& operator=(const PostgresTransaction&) = delete;

    // Starts the transaction with `begin` ("BEGIN" and its options). False with the reason
    // in `error`.
    bool Begin(const std::string& begin, std::string& error);
    // Commits. False with the reason in `error`; the transaction is over either way.
    bool Commit(std::string& error);

private:
    PostgresSession& m_session;
    bool m_open = false;
};

}  // namespace qzdb
