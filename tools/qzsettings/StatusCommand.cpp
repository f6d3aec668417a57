#include "StatusCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "Invocation.h"
#include "JsonOutput.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzsave/Sha256.h"

namespace fs = std::filesystem;

namespace {

// The state of one file here, beside its file path name, and why it could not be read.
struct FileState {
    std::string filePathName;
    std::string state;
    std::string reason;  // for "cannot read"
};

FileState CannotRead(const std::string& filePathName, const std::string& reason)
{
    return {filePathName, "cannot read", reason};
}

// How a stored file stands here: "same", "changed here" (a local copy with other content, or
// one that is not a regular file, such as a link, which the next sync replaces), "missing
// here", "not checked" (no hash was stored with it), "unfinished" (its upload never
// finished) or "cannot read" with the system's reason.
FileState StateOf(const Session& session, const StoredFile& row)
{
    if (!row.stored) return {row.filePathName, "unfinished", ""};
    const std::string local = LocalCopyOf(session, row.filePathName);
    struct stat info;
    if (lstat(local.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {row.filePathName, "missing here", ""};
        return CannotRead(row.filePathName, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) return {row.filePathName, "changed here", ""};
    if (!row.hash) return {row.filePathName, "not checked", ""};
    std::string hash;
    std::string reason;
    if (!Sha256OfFile(local, hash, reason)) return CannotRead(row.filePathName, reason);
    return {row.filePathName, hash == *row.hash ? "same" : "changed here", ""};
}

// Adds the entries below `folder` (whose file path name is `name`) that are not stored as
// "only here", each named by its own path: a link is named, never followed. A folder that
// cannot be listed is "cannot read": the next sync would delete what it holds.
void AddLocalOnly(const fs::path& folder, const std::string& name, const std::set<std::string>& stored,
                  std::vector<FileState>& states)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) states.push_back(CannotRead(name, error.message()));
        return;
    }
    // Listed in name order, whatever order the file system keeps them in.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator end; it != end; it.increment(error)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const std::string child = name + "\\" + entry.path().filename().string();
        std::error_code kindError;
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError))
            AddLocalOnly(entry.path(), child, stored, states);
        else if (!stored.count(child))
            states.push_back({child, "only here", ""});
    }
    if (error) states.push_back(CannotRead(name, error.message()));
}

bool CollectStates(Session& session, std::vector<FileState>& states)
{
    const CString logName = EffectiveLogName(session);
    std::vector<StoredFile> rows;
    if (logName.IsEmpty() || !ReadStoredFiles(*CQZDBConnect::GetCurDBConnect(), logName, rows)) return false;
    std::set<std::string> stored;
    for (const StoredFile& row : rows) {
        stored.insert(row.filePathName);
        states.push_back(StateOf(session, row));
    }
    const std::string user = ToUtf8(logName);
    AddLocalOnly(fs::path(session.AppPath()) / "Settings" / user, "Settings\\" + user, stored, states);
    return true;
}

void Print(const std::vector<FileState>& states, bool json)
{
    if (!json) {
        for (const FileState& file : states) {
            const std::string reason = file.reason.empty() ? "" : ": " + file.reason;
            std::printf("%-12s  %s\n", file.state.c_str(), Escaped(file.filePathName + reason).c_str());
        }
        return;
    }
    std::vector<nlohmann::ordered_json> items;
    for (const FileState& file : states) {
        nlohmann::ordered_json item{{"file_path_name", file.filePathName}, {"state", file.state}};
        if (!file.reason.empty()) item["reason"] = file.reason;
        items.push_back(item);
    }
    PrintJsonArray(items);
}

}  // namespace

int RunStatus(const Invocation& invocation, Session& session)
{
    std::vector<FileState> states;
    if (!CollectStates(session, states)) {
        std::fprintf(stderr, "qzsettings: could not read the stored settings of %s: %s\n",
                     Escaped(session.UserName()).c_str(),
                     session.UserName().empty() ? "nobody is logged on" : CQZDBConnect::LastError().c_str());
        return 1;
    }
    Print(states, invocation.settings.json);
    for (const FileState& file : states)
        if (file.state != "same") return 1;
    return 0;
}
