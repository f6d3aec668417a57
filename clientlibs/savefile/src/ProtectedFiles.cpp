#include "ProtectedFiles.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "qzdb/Backend.h"
#include "qzos/FileSystem.h"

namespace qzsave {

namespace {

// The folder part of `path` ("." for a bare name) and its last part.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// `folder` resolved (links, "." and ".." gone), with a final slash; empty when it cannot be.
std::string resolved(const std::string& folder)
{
    char text[PATH_MAX];
    if (realpath(folder.c_str(), text) == nullptr) return std::string();
    std::string result = text;
    if (result.back() != '/') result += '/';
    return result;
}

// A path as it is compared: with its folder resolved (the path itself when the folder
// cannot be) and, when it exists, the file's identity.
struct Spelling {
    std::string path;
    bool exists = false;
    struct stat info {};
};

// The spelling of `path`. `folders` remembers the folders resolved for this check, as the
// companion files of a database share theirs.
Spelling spell(const std::string& path, std::vector<std::pair<std::string, std::string>>& folders)
{
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    auto known = std::find_if(folders.begin(), folders.end(), [&](const auto& entry) { return entry.first == folder; });
    if (known == folders.end()) known = folders.insert(folders.end(), {folder, resolved(folder)});
    Spelling spelling;
    spelling.path = known->second.empty() ? path : known->second + name;
    spelling.exists = qzos::Fs().Stat(path.c_str(), &spelling.info) == 0;
    return spelling;
}

bool matches(const Spelling& a, const Spelling& b)
{
    return a.path == b.path ||
           (a.exists && b.exists && a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino);
}

}  // namespace

bool IsProtectedTarget(const std::string& target, const IQZDBBackend* backend, std::string& why)
{
    std::vector<std::pair<std::string, std::string>> folders;
    const Spelling spelled = spell(target, folders);
    if (backend != nullptr) {
        for (const std::string& file : backend->LocalFiles()) {
            if (matches(spelled, spell(file, folders))) {
                why = target + " is a file of the database in use (" + file + ")";
                return true;
            }
        }
    }
    Spelling program;  // by identity alone
    program.exists = qzos::Fs().Stat("/proc/self/exe", &program.info) == 0;
    if (matches(spelled, program)) {
        why = target + " is the running program";
        return true;
    }
    return false;
}

}  // namespace qzsave
