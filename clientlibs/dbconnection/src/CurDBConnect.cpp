// The current connection: the one connection of the process that GetCurDBConnect hands out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "QZDBConnection.h"
#include "StorePreparer.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

struct Current {
    std::mutex mutex;
    std::unique_ptr<CQZDBConnect> connection;
    // Connections that the host replaced or closed. A caller may still hold a pointer to one
    // (an operation that started before, say), so the objects stay; each has let go of its
    // database, and every statement through it fails.
    std::vector<std::unique_ptr<CQZDBConnect>> retired;
    // Once the host has opened, set or closed a connection, or QZ_DB has been tried, QZ_DB
    // is not looked at again.
    bool settled = false;
};

Current& current()
{
    static Current state;
    return state;
}

// Takes the current connection out of use, keeping the object; the caller holds the lock.
void retireLocked(Current& state)
{
    if (!state.connection) return;
    *state.connection = CQZDBConnect();
    state.retired.push_back(std::move(state.connection));
}

// Opens `address` as the current connection; the caller holds the lock.
bool openLocked(Current& state, const std::string& address, std::string& error)
{
    retireLocked(state);
    auto backend = QZRef<IQZDBBackend>::Adopt(QZOpenBackend(address, error));
    if (!backend) return false;
    state.connection = std::make_unique<CQZDBConnect>(backend.get());
    return true;
}

}  // namespace

CQZDBConnect* CQZDBConnect::GetCurDBConnect()
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.settled) {
        state.settled = true;
        const char* address = std::getenv("QZ_DB");
        std::string error;
        if (address && *address && !openLocked(state, address, error))
            std::fprintf(stderr, "QZDBConnection: cannot open the database of QZ_DB: %s\n", error.c_str());
    }
    return state.connection.get();
}

bool CQZDBConnect::OpenCurDBConnect(const char* address, std::string& error)
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settled = true;
    return openLocked(state, address ? address : "", error);
}

void CQZDBConnect::SetCurDBConnect(const CQZDBConnect& connection)
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settled = true;
    auto replacement = std::make_unique<CQZDBConnect>(connection);
    retireLocked(state);
    state.connection = std::move(replacement);
}

void CQZDBConnect::CloseCurDBConnect()
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settled = true;
    retireLocked(state);
}

void QZSetStorePreparer(QZStorePreparer preparer)
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!qzdb::InstallStorePreparer(preparer) || !state.connection || state.connection->Backend() == nullptr) return;
    std::string error;
    if (!qzdb::PrepareStore(*state.connection->Backend(), error))
        std::fprintf(stderr, "QZDBConnection: cannot prepare the current database: %s\n", error.c_str());
}
