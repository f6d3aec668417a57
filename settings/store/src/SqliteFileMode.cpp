#include "SqliteFileMode.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "qzos/FileSystem.h"

namespace {

// The process's umask as the kernel reports it, without changing it; 022 when unknown.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// True when the database has no table, view or trigger yet.
bool IsEmpty(IQZDBBackend& backend)
{
    std::vector<std::optional<std::string>> values;
    std::string error;
    return backend.QueryColumn("SELECT count(*) FROM sqlite_master", values, error) && values.size() == 1 &&
           values[0] == "0";
}

}  // namespace

void NarrowNewSqliteFile(IQZDBBackend& backend)
{
    if (backend.OnlyReads() || !IsEmpty(backend)) return;
    const mode_t mask = CurrentUmask();
    const mode_t allowed = (mask & S_IWGRP) == 0 ? 0660 & ~mask : 0600;
    for (const std::string& path : backend.LocalFiles()) {
        struct stat info {};
        if (qzos::Fs().Stat(path.c_str(), &info) != 0 || (info.st_mode & 0777) == allowed) continue;
        qzos::Fs().ChangeModeAt(AT_FDCWD, path.c_str(), allowed, 0);
    }
}
