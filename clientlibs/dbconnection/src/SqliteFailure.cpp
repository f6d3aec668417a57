#include "SqliteFailure.h"

#include <sqlite3.h>

#include "LockTimeout.h"

namespace qzdb {

namespace {

// A busy result later than this after the attempt began came from the busy timeout.
constexpr auto kAtOnce = std::chrono::milliseconds(100);

}  // namespace

std::string SqliteFailure(sqlite3* db, const std::string& whyReadOnly)
{
    std::string message = sqlite3_errmsg(db);
    switch (sqlite3_errcode(db)) {
        case SQLITE_BUSY:
            return message + " (" + LockTimeoutReason() + ")";
        case SQLITE_READONLY: {
            const char* file = sqlite3_db_filename(db, "main");
            return "the database " + std::string(file ? file : "") +
                   " is read-only: " + (whyReadOnly.empty() ? message : whyReadOnly);
        }
        default:
            return message;
    }
}

bool BusyCameAtOnce(int rc, std::chrono::steady_clock::time_point started)
{
    return rc == SQLITE_BUSY && std::chrono::steady_clock::now() - started < kAtOnce;
}

}  // namespace qzdb
