#include "KeptCopies.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "LocalRecord.h"
#include "Session.h"

namespace qzsettings {

namespace fs = std::filesystem;

namespace {

fs::path KeptFolder(const Session& session, const std::string& user)
{
    return fs::path(LocalRecord::StateFolder(session.AppPath())) / "kept" / user;
}

// A new folder below `parent`, named after the time now ("2026-12-13T04-12-07Z", with a
// number after it when that is taken). Empty, with the reason in `error`, when it cannot
// be made.
fs::path NewTimeFolder(const fs::path& parent, std::string& error)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
    std::error_code failure;
    fs::create_directories(parent, failure);
    for (int number = 1; !failure && number < 1000; ++number) {
        const fs::path folder = parent / (number == 1 ? stamp : std::string(stamp) + "-" + std::to_string(number));
        if (fs::create_directory(folder, failure)) return folder;
    }
    error = "cannot make a folder for kept copies in " + parent.string() + ": " + failure.message();
    return {};
}

// `filePathName` as a relative path, each backslash a folder separator.
fs::path RelativePath(const std::string& filePathName)
{
    std::string path = filePathName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

bool KeepLocalChanges(const Session& session, const std::string& user, const std::vector<FileState>& states,
                      std::vector<KeptCopy>& kept, std::string& error)
{
    fs::path folder;
    for (const FileState& file : states) {
        if (!IsLocalChange(file)) continue;
        if (folder.empty()) folder = NewTimeFolder(KeptFolder(session, user), error);
        if (folder.empty()) return false;
        const fs::path copy = folder / RelativePath(file.filePathName);
        std::error_code failure;
        fs::create_directories(copy.parent_path(), failure);
        if (!failure) fs::copy_file(file.localPath, copy, failure);
        if (failure) {
            error = "cannot keep a copy of " + file.localPath + " as " + copy.string() + ": " + failure.message();
            return false;
        }
        kept.push_back({file.filePathName, copy.string()});
    }
    return true;
}

std::vector<KeptCopy> KeptCopiesOf(const Session& session, const std::string& user)
{
    std::vector<KeptCopy> copies;
    const fs::path folder = KeptFolder(session, user);
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // The first part below the kept folder is the time folder; the rest is the file's path.
        const fs::path relative = it->path().lexically_relative(folder);
        std::string name;
        for (auto part = std::next(relative.begin()); part != relative.end(); ++part)
            name += (name.empty() ? "" : "\\") + part->string();
        copies.push_back({name, it->path().string()});
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) { return a.path < b.path; });
    return copies;
}

}  // namespace qzsettings
