// GetFileAttributesA and SetFileAttributesA over lstat and chmod.
//
// The only attributes POSIX can carry are the folder, the link and read-only, which is the
// owner's write bit. A file with none of them reports FILE_ATTRIBUTE_NORMAL.
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "qzos/FileSystem.h"

namespace fw {

DWORD attributesFromStat(const std::string& path, const struct stat& info)
{
    if (S_ISLNK(info.st_mode)) {
        struct stat target;
        bool toFolder = qzos::Fs().Stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (toFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    DWORD attributes = isReadOnly(info) ? FILE_ATTRIBUTE_READONLY : 0;
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace fw

DWORD GetFileAttributesA(LPCSTR path)
{
    std::string posix;
    struct stat info;
    if (!WinPathToPosix(path, posix) || qzos::Fs().LinkStat(posix.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    return fw::attributesFromStat(posix, info);
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    std::string posix;
    struct stat info;
    if (!WinPathToPosix(path, posix) || qzos::Fs().LinkStat(posix.c_str(), &info) != 0) return FALSE;
    if (S_ISLNK(info.st_mode)) return FALSE;
    mode_t mode = info.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    // AT_SYMLINK_NOFOLLOW: should the path have become a link since lstat, the call fails
    // rather than change the link's target.
    return qzos::Fs().ChangeModeAt(AT_FDCWD, posix.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0 ? TRUE : FALSE;
}
