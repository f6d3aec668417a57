// The current connection: the one connection of the process that GetCurDBConnect hands out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "QZDBConnection.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

struct Current {
    std::mutex mutex;
    std::unique_ptr<CQZDBConnect> connection;
    // Once the host has opened, set or closed a connection, or QZ_DB has been tried, QZ_DB
    // is not looked at again.
    bool settled = false;
};

Current& current()
{
    static Current state;
    return state;
}

// Opens `address` as the current connection; the caller holds the lock.
bool openLocked(Current& state, const std::string& address, std::string& error)
{
    state.connection.reset();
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
    state.connection = std::make_unique<CQZDBConnect>(connection);
}

void CQZDBConnect::CloseCurDBConnect()
{
    Current& state = current();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.settled = true;
    state.connection.reset();
}
