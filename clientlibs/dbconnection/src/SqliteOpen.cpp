// Opening a SQLite file: for reading and writing, else, when this process may not write it,
// for reading only, leaving nothing behind (SqliteReading.h).
#include <sqlite3.h>

#include <cstdio>
#include <optional>

#include "LockTimeout.h"
#include "SqliteBackend.h"
#include "SqliteReading.h"

namespace qzdb {

namespace {

// The result codes of a database this process may open but not write.
bool LacksWritePermission(int code)
{
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

// Opens `path` for reading and writing into `db`, creating it when missing. SQLITE_OK, or the
// result code with the reason in `error`. SQLite opens a file that it may not write for
// reading only, without a word: that is refused here, since such a connection would make the
// file's companions as it reads.
int OpenForWriting(const std::string& path, SqliteDatabase& db, std::string& error)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc == SQLITE_OK && sqlite3_db_readonly(raw, "main") == 1) {
        error = "the file opens for reading only";
        return SQLITE_READONLY;
    }
    if (rc != SQLITE_OK) error = raw ? sqlite3_errmsg(raw) : "out of memory";
    return rc;
}

// A backend over `db`, which the open gave with `rc`: set up for writing, or for reading only
// when `whyReadOnly` is given. Null with the reason and SQLite's result code when it cannot.
IQZDBBackend* BackendOver(int rc, SqliteDatabase db, int lockSeconds, const std::optional<std::string>& whyReadOnly,
                          std::string& error, int& code)
{
    code = rc;
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(db.get(), lockSeconds * 1000);
    return PrepareSqliteBackend(std::move(db), whyReadOnly, error, code);
}

}  // namespace

IQZDBBackend* OpenSqliteBackend(const std::string& path, std::string& error)
{
    int lockSeconds = 0;
    if (!LockTimeoutSeconds(lockSeconds, error)) return nullptr;
    bool leftBehind = false;
    std::string whyReadOnly = WhyOnlyReading(path, leftBehind);
    int code = SQLITE_OK;
    if (whyReadOnly.empty()) {
        SqliteDatabase db;
        const int rc = OpenForWriting(path, db, error);
        IQZDBBackend* backend = BackendOver(rc, std::move(db), lockSeconds, std::nullopt, error, code);
        if (backend || !LacksWritePermission(code)) {
            if (!backend) error = "cannot open the SQLite database " + path + ": " + error;
            return backend;
        }
    } else {
        error = whyReadOnly;
        if (leftBehind)
            std::fprintf(stderr, "QZDBConnection: warning: the SQLite database %s opens for reading only: %s\n",
                         path.c_str(), whyReadOnly.c_str());
    }
    std::string readError;
    SqliteDatabase db;
    const int rc = OpenSqliteForReading(path, db, readError);
    IQZDBBackend* backend = BackendOver(rc, std::move(db), lockSeconds, whyReadOnly, readError, code);
    if (!backend) error = "cannot open the SQLite database " + path + ": " + error + "; read-only: " + readError;
    return backend;
}

}  // namespace qzdb
