// A transaction of the store's own statements on a backend: rolled back unless committed.
#pragma once

#include <string>

#include "qzdb/Backend.h"

class StoreTransaction {
public:
    // The backend is the caller's and outlives the transaction.
    explicit StoreTransaction(IQZDBBackend& backend) : m_backend(backend) {}
    ~StoreTransaction()
    {
        std::string ignored;
        if (m_open) m_backend.Execute("ROLLBACK", ignored);
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Starts it with `begin` ("BEGIN", or SQLite's "BEGIN IMMEDIATE"). False with the
    // database's reason in `error`.
    bool Begin(const char* begin, std::string& error)
    {
        m_open = m_backend.Execute(begin, error);
        return m_open;
    }

    // Commits it. False with the database's reason; the destructor then rolls back.
    bool Commit(std::string& error)
    {
        if (!m_backend.Execute("COMMIT", error)) return false;
        m_open = false;
        return true;
    }

private:
    IQZDBBackend& m_backend;
    bool m_open = false;
};
