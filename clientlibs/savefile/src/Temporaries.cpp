/*
 * Names, claims and clears the temporary files that downloads write beside their targets, all
 * coordinated through an exclusive flock() on each file. A download gets a name from
 * NewTemporaryName. ClaimTemporary then locks the file and checks that the name still leads to the
 * same inode; when it does not, DropUnclaimed removes the download's own file.
 * RemoveAbandonedTemporaries scans a folder once per process and removes each matching regular
 * file whose lock it can take at once. It rechecks the inode under the lock, so it never unlinks a
 * file that replaced the scanned one.
 */
#include "Temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "qzos/FileSystem.h"
#include "qzos/UniqueFd.h"

namespace qzsave {

namespace {

constexpr char kPrefix[] = ".qz-";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kHexDigits = 16;

bool IsTemporaryName(const std::string& name)
{
    const std::size_t prefix = sizeof(kPrefix) - 1;
    const std::size_t suffix = sizeof(kSuffix) - 1;
    // Only the exact shape matches: ".qz-", then 16 hex digits, then ".tmp" makes 24 characters,
    // e.g. ".qz-00ff00ff00ff00ff.tmp".
    if (name.size() != prefix + kHexDigits + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(prefix + kHexDigits, suffix, kSuffix) != 0)
        return false;
    for (std::size_t i = prefix; i < prefix + kHexDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// True the first time `folder` is asked for in this process.
bool FirstVisit(const std::string& folder)
{
    static std::mutex mutex;
    static std::set<std::string> visited;
    std::lock_guard<std::mutex> lock(mutex);
    return visited.insert(folder).second;
}

// Removes `path` when it is a regular file whose lock can be taken; the lock is held while
// the name is removed, so a download that is just starting on that file finds its name gone
// and picks another.
void RemoveIfAbandoned(const std::string& path)
{
    // O_NOFOLLOW refuses a link with that name, and O_NONBLOCK keeps a named pipe that has such a
    // name from hanging the scan.
    qzos::UniqueFd fd(qzos::Fs().Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.valid() || qzos::Fs().StatFd(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // With LOCK_NB, a lock held by a live download makes this fail at once, and the file is kept.
    if (qzos::Fs().Lock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    struct stat named;
    if (qzos::Fs().LinkStat(path.c_str(), &named) == 0 && named.st_ino == info.st_ino && named.st_dev == info.st_dev)
        qzos::Fs().Unlink(path.c_str());
}

}  // namespace

std::string NewTemporaryName(const std::string& folder, std::mt19937_64& generator)
{
    char digits[kHexDigits + 1];
    // %016llx pads with zeros, so every name has exactly the 16 digits that IsTemporaryName
    // expects.
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(generator()));
    return folder + kPrefix + digits + kSuffix;
}

bool ClaimTemporary(int fd, const std::string& path)
{
    int rc;
    do {
        rc = qzos::Fs().Lock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    struct stat opened;
    struct stat named;
    return rc == 0 && qzos::Fs().StatFd(fd, &opened) == 0 && qzos::Fs().LinkStat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

void DropUnclaimed(int fd, const std::string& path)
{
    struct stat opened;
    struct stat named;
    if (qzos::Fs().StatFd(fd, &opened) == 0 && qzos::Fs().LinkStat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
        qzos::Fs().Unlink(path.c_str());
}

void RemoveAbandonedTemporaries(const std::string& folder)
{
    if (!FirstVisit(folder)) return;
    DIR* dir = qzos::Fs().OpenFolder(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = qzos::Fs().ReadFolder(dir))
        if (IsTemporaryName(entry->d_name)) RemoveIfAbandoned(folder + entry->d_name);
    qzos::Fs().CloseFolder(dir);
}

}  // namespace qzsave
