/*
 * Names the folders a download builds or moves aside, locks them, and removes the ones that are
 * left behind. StageName builds ".qz-<what>-<name>-<random>". isStageOf recognises a "new" or
 * "old" name of that shape that ends in exactly 16 hex digits. RemoveAbandonedStages scans
 * `parent` and deletes each matching folder whose FolderLock it can take without waiting.
 */
#include "settings/StageLocks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "qzos/FileSystem.h"

namespace qzmodule {

namespace {

constexpr std::size_t kRandomDigits = 16;

// True when `entry` names a folder built or moved aside for the folder `name`.
bool isStageOf(const std::string& entry, const std::string& name)
{
    for (const char* what : {"new", "old"}) {
        const std::string prefix = StageName(name, what, "");
        // With `name` "cfg", the prefix ".qz-new-cfg-" is 12 characters, so only an entry of 28
        // characters that starts with it is examined further.
        if (entry.size() != prefix.size() + kRandomDigits || entry.compare(0, prefix.size(), prefix) != 0) continue;
        bool hex = true;
        for (std::size_t i = prefix.size(); i < entry.size(); ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(entry[i]));
        if (hex) return true;
    }
    return false;
}

}  // namespace

FolderLock::~FolderLock()
{
    if (m_fd >= 0) qzos::Fs().Close(m_fd);
}

bool FolderLock::Take(const std::string& folder, bool wait)
{
    int fd = qzos::Fs().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do {
        // A wait for the lock can be cut short by a signal, so the call is retried on EINTR.
        rc = qzos::Fs().Lock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        qzos::Fs().Close(fd);
        return false;
    }
    // The lock already held is dropped only after the new one is taken, so a failed Take leaves
    // the earlier lock in place.
    if (m_fd >= 0) qzos::Fs().Close(m_fd);
    m_fd = fd;
    return true;
}

std::string StageName(const std::string& name, const char* what, const std::string& randomPart)
{
    return ".qz-" + std::string(what) + "-" + name + "-" + randomPart;
}

void RemoveAbandonedStages(const std::string& parent, const std::string& name)
{
    DIR* dir = qzos::Fs().OpenFolder(parent.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = qzos::Fs().ReadFolder(dir)) {
        if (!isStageOf(entry->d_name, name)) continue;
        const std::string path = parent + "/" + entry->d_name;
        FolderLock lock;
        std::error_code ignored;
        // A download that is still running holds its folder's lock, so the non-blocking Take fails
        // and that folder is skipped. The lock is kept while remove_all runs and is released when
        // `lock` goes at the end of the iteration.
        if (lock.Take(path, false)) std::filesystem::remove_all(path, ignored);
    }
    qzos::Fs().CloseFolder(dir);
}

}  // namespace qzmodule
