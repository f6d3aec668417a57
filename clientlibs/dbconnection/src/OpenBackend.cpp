#include <atomic>

#include "PostgresBackend.h"
#include "SqliteBackend.h"
#include "StorePreparer.h"
#include "qzdb/Address.h"
#include "qzdb/Backend.h"

namespace qzdb {

namespace {

std::atomic<QZStorePreparer> g_preparer{nullptr};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

IQZDBBackend* openBackend(const std::string& address, std::string& error)
{
    if (startsWith(address, "postgresql://") || startsWith(address, "postgres://")) {
        IQZDBBackend* backend = OpenPostgresBackend(address, error);
        if (!backend) error = WithoutPassword(error, address);
        return backend;
    }
    const std::string scheme = AddressScheme(address);
    if (!scheme.empty()) {
        error = "'" + scheme +
                "://' addresses name a kind of database this program cannot open"
                " (it opens SQLite files and postgresql:// addresses)";
        return nullptr;
    }
    std::string path = startsWith(address, "sqlite:") ? address.substr(7) : address;
    if (path.empty()) {
        error = "the database address names no SQLite file";
        return nullptr;
    }
    return OpenSqliteBackend(path, error);
}

}  // namespace

QZStorePreparer CurrentStorePreparer()
{
    return g_preparer.load();
}

bool PrepareStore(IQZDBBackend& backend, std::string& error)
{
    QZStorePreparer preparer = g_preparer.load();
    return preparer == nullptr || preparer(backend, error);
}

// Installs `preparer`; true when it was not the one in force already.
bool InstallStorePreparer(QZStorePreparer preparer)
{
    return g_preparer.exchange(preparer) != preparer;
}

}  // namespace qzdb

IQZDBBackend* QZOpenBackend(const std::string& address, std::string& error)
{
    IQZDBBackend* backend = qzdb::openBackend(address, error);
    if (backend == nullptr || qzdb::PrepareStore(*backend, error)) return backend;
    error = "cannot prepare the database " + WithoutPassword(address, address) + ": " + WithoutPassword(error, address);
    backend->Release();
    return nullptr;
}
