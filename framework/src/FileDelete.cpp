// DeleteFileA and RemoveDirectoryA over unlink and rmdir.
//
// POSIX lets the owner delete a file whatever its write bit says; Windows refuses to delete a
// read-only file or folder. The calls check the owner's write bit first, so that callers that
// must clear read-only before deleting behave here as they do on Windows.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "qzos/FileSystem.h"

BOOL DeleteFileA(LPCSTR path)
{
    std::string posix;
    struct stat info;
    if (!WinPathToPosix(path, posix) || qzos::Fs().LinkStat(posix.c_str(), &info) != 0) return FALSE;
    if (S_ISDIR(info.st_mode)) return FALSE;
    if (!S_ISLNK(info.st_mode) && fw::isReadOnly(info)) return FALSE;
    return qzos::Fs().Unlink(posix.c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string posix;
    struct stat info;
    if (!WinPathToPosix(path, posix) || qzos::Fs().LinkStat(posix.c_str(), &info) != 0) return FALSE;
    // A link to a folder is removed as a folder is on Windows: the link goes, the target stays.
    if (S_ISLNK(info.st_mode)) {
        bool toFolder = (fw::attributesFromStat(posix, info) & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return toFolder && qzos::Fs().Unlink(posix.c_str()) == 0 ? TRUE : FALSE;
    }
    if (!S_ISDIR(info.st_mode) || fw::isReadOnly(info)) return FALSE;
    return qzos::Fs().RemoveFolder(posix.c_str()) == 0 ? TRUE : FALSE;
}
