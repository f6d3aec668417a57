/*
 * Copies a file's bytes and permission bits to another path, and creates a folder along with its
 * missing parents, all through Fs(), the file system in use. CopyFile opens the source, takes its
 * mode from the open descriptor, then creates or truncates the target, and copyBytes moves the
 * content chunk by chunk through WriteAll. MakeFolders recurses up the path to the first folder
 * that exists and creates each level on the way back down.
 */
#include "qzos/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "qzos/FileSystem.h"
#include "qzos/UniqueFd.h"
#include "qzos/WriteAll.h"

namespace qzos {

namespace {

// 1 << 20 is 1,048,576 bytes, allocated once per copy rather than once per read.
constexpr std::size_t kChunkSize = 1 << 20;

bool copyBytes(int from, int to)
{
    std::vector<char> buffer(kChunkSize);
    for (;;) {
        ssize_t got = Fs().Read(from, buffer.data(), buffer.size());
        // An interrupted read is retried; any other read error ends the copy with Read's errno
        // left in place.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

// True when `folder` is a folder, or a link to one.
bool isFolder(const std::string& folder)
{
    struct stat info;
    return Fs().Stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool CopyFile(const std::string& from, const std::string& to)
{
    // O_NOFOLLOW makes the open fail when the last component of the source path is a symbolic
    // link.
    UniqueFd source(Fs().Open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!source.valid() || Fs().StatFd(source.get(), &info) != 0) return false;
    // The mask keeps the permission, setuid, setgid and sticky bits; the umask still applies, and
    // an existing target keeps its own mode because O_CREAT's mode only affects new files.
    UniqueFd target(Fs().Open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 07777));
    if (!target.valid() || !copyBytes(source.get(), target.get())) return false;
    return target.reset();
}

bool MakeFolders(const std::string& folder)
{
    // An empty path, an existing folder and a link to a folder all count as done.
    if (folder.empty() || isFolder(folder)) return true;
    const std::size_t slash = folder.find_last_of('/');
    // For "a/b/c" this first makes "a/b" (and through it "a"). The slash > 0 test stops "/x" from
    // recursing on an empty parent.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
    if (Fs().MakeFolder(folder.c_str(), 0777) == 0) return true;
    // EEXIST covers a folder made meanwhile by someone else, and a trailing slash such as "a/b/";
    // a non-folder of that name still fails.
    return errno == EEXIST && isFolder(folder);
}

}  // namespace qzos
