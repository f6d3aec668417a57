/*
 * The walk moves through path one part at a time below root. It calls lstat on each growing
 * prefix, so a link is seen as itself rather than followed. It stops at the first link, at a part
 * that does not exist, or at the end of path.
 */
#include "qzcore/LinksOnTheWay.h"

#include <sys/stat.h>

namespace qzcore {

namespace {

// `root` with exactly one "/" at its end, or empty for an empty root.
std::string asFolder(std::string root)
{
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

}  // namespace

std::string FirstLinkBelow(const std::string& root, const std::string& path, bool withLast)
{
    const std::string folder = asFolder(root);
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return {};
    std::size_t end = folder.size();
    while (end < path.size()) {
        std::size_t next = path.find('/', end);
        // A part counts as last when no "/" follows it or only slashes do, so in "a/b/" the part b
        // is last.
        const bool last = next == std::string::npos || path.find_first_not_of('/', next) == std::string::npos;
        if (next == std::string::npos) next = path.size();
        if (last && !withLast) return {};
        // next equal to end means an empty part from doubled slashes; it is skipped without an
        // lstat.
        if (next > end) {
            const std::string prefix = path.substr(0, next);
            struct stat info;
            if (lstat(prefix.c_str(), &info) != 0) return {};
            if (S_ISLNK(info.st_mode)) return prefix;
        }
        end = next + 1;
    }
    return {};
}

}  // namespace qzcore
