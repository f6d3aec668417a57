#include "SqliteReading.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qzdb {

namespace {

// Where the header gives the file format versions for writing and reading; both are 2 for a
// file on the write-ahead log.
constexpr sqlite3_int64 kVersionsAt = 18;

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// True when this process may write `path` (with `mode` W_OK, or W_OK | X_OK for a folder);
// `error` holds errno when not.
bool canWrite(const std::string& path, int mode, int& error)
{
    if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return true;
    error = errno;
    return false;
}

// "`path` cannot be written by this user (REASON; owner NAME, mode 0NNN)".
std::string cannotWrite(const std::string& path, int error)
{
    std::string text = path + " cannot be written by this user (" + std::strerror(error);
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        const passwd* owner = getpwuid(info.st_uid);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        text += std::string("; owner ") + (owner ? owner->pw_name : std::to_string(info.st_uid)) + ", mode " + mode;
    }
    return text + ")";
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// A URI that opens `path` immutable (made absolute, when the working folder can be had).
// '%', '?' and '#' are escaped; the empty authority keeps a path that starts with "//" a path.
std::string immutableUri(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::string uri = "file://";
    for (char ch : error ? path : absolute.string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
            uri += escaped;
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

// Opens `path` immutable holding its shared lock, when the file is on the log and a
// companion is missing; null otherwise. The lock is taken through the connection's own file
// handle, whose pager takes none itself; SQLite releases it when the connection closes.
SqliteDatabase openImmutable(const std::string& path)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteDatabase db(raw);
    sqlite3_file* file = nullptr;
    if (rc != SQLITE_OK || sqlite3_file_control(raw, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr || file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return nullptr;
    unsigned char versions[2] = {0, 0};
    const bool onLog = file->pMethods->xRead(file, versions, sizeof versions, kVersionsAt) == SQLITE_OK &&
                       versions[0] == 2 && versions[1] == 2;
    if (!onLog || (exists(path + "-wal") && exists(path + "-shm"))) return nullptr;
    return db;
}

}  // namespace

std::string WhyOnlyReading(const std::string& path, bool& leftBehind)
{
    leftBehind = false;
    int error = 0;
    if (!exists(path)) return "";
    if (!canWrite(path, W_OK, error)) return cannotWrite(path, error);
    const std::string folder = folderOf(path);
    if (!canWrite(folder, W_OK | X_OK, error)) return "its folder " + cannotWrite(folder, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (!exists(companion) || canWrite(companion, W_OK, error)) continue;
        leftBehind = true;
        return cannotWrite(companion, error) +
               "; a program that could only read the database may have left it: " + "remove " + path + "-wal and " +
               path + "-shm while no program has the database open";
    }
    return "";
}

int OpenSqliteForReading(const std::string& path, SqliteDatabase& db, std::string& error)
{
    if (!exists(path + "-wal") || !exists(path + "-shm")) {
        db = openImmutable(path);
        if (db) return SQLITE_OK;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) error = raw ? sqlite3_errmsg(raw) : "out of memory";
    return rc;
}

}  // namespace qzdb
