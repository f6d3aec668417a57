#include "settings/TreeFlush.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "qzos/FileSystem.h"

namespace qzmodule {

namespace {

// Flushes the file or folder `path` (opened with `kind`: 0 or O_DIRECTORY) to the disk. False
// (errno set) when it cannot be opened or flushed. Closing a descriptor opened for reading
// loses nothing, so what the close answers does not count.
bool flushEntry(const std::string& path, int kind)
{
    const int fd = qzos::Fs().Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | kind);
    if (fd < 0) return false;
    const bool flushed = qzos::Fs().Sync(fd) == 0;
    const int error = errno;
    qzos::Fs().Close(fd);
    errno = error;
    return flushed;
}

// Flushes the entry `name` of `folder`: a folder with everything in it, a regular file by
// itself; anything else is left alone. False (errno set) when it cannot be.
bool flushChild(const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    struct stat info;
    if (qzos::Fs().LinkStat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return FlushTree(path);
    return !S_ISREG(info.st_mode) || flushEntry(path, 0);
}

bool isDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool FlushTree(const std::string& folder)
{
    DIR* dir = qzos::Fs().OpenFolder(folder.c_str());
    if (dir == nullptr) return false;
    bool flushed = true;
    for (;;) {
        errno = 0;
        const dirent* entry = qzos::Fs().ReadFolder(dir);
        if (entry == nullptr) {
            flushed = errno == 0;
            break;
        }
        if (isDotEntry(entry->d_name)) continue;
        flushed = flushChild(folder, entry->d_name);
        if (!flushed) break;
    }
    const int error = errno;
    qzos::Fs().CloseFolder(dir);
    errno = error;
    // The folder comes after what is in it: its entries then name files that are on the disk.
    return flushed && flushEntry(folder, O_DIRECTORY);
}

}  // namespace qzmodule
