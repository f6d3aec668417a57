// Windows-style GBK paths to POSIX UTF-8 paths.
#include <string>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"

namespace fw {

bool toPosixKeepTrail(LPCSTR path, std::string& out)
{
    std::string utf8;
    // Convert first: in GBK the byte 0x5C may be the second half of a Chinese character, while
    // in UTF-8 it is always a backslash.
    if (path == nullptr || !GbkToUtf8(path, utf8)) return false;
    std::string result;
    result.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\\') c = '/';
        if (c == '/' && !result.empty() && result.back() == '/') continue;
        result += c;
    }
    out = std::move(result);
    return true;
}

}  // namespace fw

bool WinPathToPosix(LPCSTR path, std::string& out)
{
    std::string posix;
    if (!fw::toPosixKeepTrail(path, posix)) return false;
    // "a/b/" names the same entry as "a/b", but the OS would follow a link at a trailing
    // slash; drop it so that a link is always seen as itself.
    if (posix.size() > 1 && posix.back() == '/') posix.pop_back();
    out = std::move(posix);
    return true;
}
