// Helpers shared by the Win32 file calls; internal to the framework library.
#pragma once

#include <sys/stat.h>

#include <string>

#include "fw/Win32Types.h"

namespace fw {

// Converts a GBK path to UTF-8 with '/' as the only separator and runs of separators folded
// into one. "." and ".." parts are resolved by their text, as Windows does, so the OS never
// looks through the entry before them (a link): "a/./b" is "a/b", "a/x/../b" is "a/b", and a
// leading ".." of a relative path stays. A trailing separator is kept, and a path that ended
// in "." or ".." gets one, so callers can tell "a/b/" (b is a folder) from "a/b". False on a
// null path or invalid GBK.
bool toPosixKeepTrail(LPCSTR path, std::string& out);

// The attributes of an entry whose lstat() result is `info`; `path` is used only for a link,
// to see whether its target is a folder.
DWORD attributesFromStat(const std::string& path, const struct stat& info);

// True when the owner's write bit is clear: the Win32 read-only attribute.
inline bool isReadOnly(const struct stat& info)
{
    return (info.st_mode & S_IWUSR) == 0;
}

}  // namespace fw
