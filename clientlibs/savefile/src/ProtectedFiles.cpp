#include "ProtectedFiles.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

#include "qzdb/Backend.h"

namespace {

// `path` with its folder resolved (links, "." and ".." gone) and its last part kept as it
// is; the path itself when the folder cannot be resolved.
std::string resolvedFolder(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) return path;
    std::string result = resolved;
    if (result.back() != '/') result += '/';
    return result + name;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first;
    struct stat second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool matches(const std::string& target, const std::string& protectedPath)
{
    return resolvedFolder(target) == resolvedFolder(protectedPath) || sameFile(target, protectedPath);
}

}  // namespace

bool IsProtectedTarget(const std::string& target, const IQZDBBackend* backend, std::string& why)
{
    if (backend != nullptr) {
        for (const std::string& file : backend->LocalFiles()) {
            if (matches(target, file)) {
                why = target + " is a file of the database in use (" + file + ")";
                return true;
            }
        }
    }
    if (sameFile(target, "/proc/self/exe")) {
        why = target + " is the running program";
        return true;
    }
    return false;
}
