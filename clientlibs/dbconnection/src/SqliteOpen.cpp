// Opening a SQLite file: for reading and writing, else, when this process may not write it,
// for reading only.
#include <sqlite3.h>

#include "LockTimeout.h"
#include "SqliteBackend.h"

namespace {

// The result codes of a database this process may open but not write.
bool LacksWritePermission(int code)
{
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

// Opens `path` with `flags` and sets up a backend over it. Null with the reason and SQLite's
// result code when it cannot.
IQZDBBackend* OpenWith(const std::string& path, int flags, int lockSeconds, std::string& error, int& code)
{
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDatabase db(raw);
    if (code != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db.get()) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), lockSeconds * 1000);
    return PrepareSqliteBackend(std::move(db), (flags & SQLITE_OPEN_READWRITE) != 0, error, code);
}

}  // namespace

IQZDBBackend* OpenSqliteBackend(const std::string& path, std::string& error)
{
    int lockSeconds = 0;
    if (!LockTimeoutSeconds(lockSeconds, error)) return nullptr;
    int code = SQLITE_OK;
    IQZDBBackend* backend = OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, lockSeconds, error, code);
    if (backend || !LacksWritePermission(code)) {
        if (!backend) error = "cannot open the SQLite database " + path + ": " + error;
        return backend;
    }
    std::string readOnlyError;
    backend = OpenWith(path, SQLITE_OPEN_READONLY, lockSeconds, readOnlyError, code);
    if (!backend) error = "cannot open the SQLite database " + path + ": " + error + "; read-only: " + readOnlyError;
    return backend;
}
