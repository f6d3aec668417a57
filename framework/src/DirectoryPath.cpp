// MakeSureDirectoryPathExists: creates the missing folders of a path.
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "qzos/FileSystem.h"

namespace {

// True when `folder` exists as a folder (a link to a folder counts) or could be created.
bool ensureFolder(const std::string& folder)
{
    if (qzos::Fs().MakeFolder(folder.c_str(), 0777) == 0) return true;
    struct stat info;
    return errno == EEXIST && qzos::Fs().Stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

BOOL MakeSureDirectoryPathExists(LPCSTR path)
{
    std::string posix;
    if (!fw::toPosixKeepTrail(path, posix)) return FALSE;
    // Mostly the whole path is there already: one look at its deepest folder settles it.
    size_t last = posix.rfind('/');
    struct stat info;
    if (last != std::string::npos && last > 0 && qzos::Fs().Stat(posix.substr(0, last).c_str(), &info) == 0 &&
        S_ISDIR(info.st_mode))
        return TRUE;
    // Every separator after the first character ends a folder to create; the text after the
    // last separator is a file name and is left alone.
    for (size_t end = posix.find('/', 1); end != std::string::npos; end = posix.find('/', end + 1))
        if (!ensureFolder(posix.substr(0, end))) return FALSE;
    return TRUE;
}
