// Windows-style GBK paths to POSIX UTF-8 paths.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"

namespace {

// The parts of `path` between separators, with "." parts dropped and each ".." taking away
// the part before it, as Windows reads a path: by its text, before the OS sees it. A ".."
// at the start stays in a relative path and is dropped in an absolute one (the root is its
// own parent).
std::vector<std::string_view> resolvedParts(std::string_view path, bool absolute)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part != "..")
            parts.push_back(part);
        else if (!parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!absolute)
            parts.push_back(part);
    }
    return parts;
}

// True when the last part of `path` (its separators '/') names a folder by its form alone:
// it is empty (a trailing separator), "." or "..".
bool endsInFolder(std::string_view path)
{
    std::string_view last = path.substr(path.rfind('/') + 1);
    return last.empty() || last == "." || last == "..";
}

}  // namespace

namespace fw {

bool toPosixKeepTrail(LPCSTR path, std::string& out)
{
    std::string utf8;
    // Convert first: in GBK the byte 0x5C may be the second half of a Chinese character, while
    // in UTF-8 it is always a backslash.
    if (path == nullptr || !GbkToUtf8(path, utf8)) return false;
    for (char& c : utf8)
        if (c == '\\') c = '/';
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    bool absolute = utf8.front() == '/';
    std::string result;
    if (absolute) result.push_back('/');
    for (std::string_view part : resolvedParts(utf8, absolute)) {
        if (!result.empty() && result.back() != '/') result.push_back('/');
        result.append(part.data(), part.size());
    }
    if (result.empty()) result.push_back('.');
    if (endsInFolder(utf8) && result.back() != '/') result += '/';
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
