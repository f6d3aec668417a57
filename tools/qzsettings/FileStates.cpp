#include "FileStates.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "LocalRecord.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzos/Sha256.h"

namespace qzsettings {

namespace fs = std::filesystem;

namespace {

// Whether `path` names an entry (a link counts, wherever it leads); one that cannot be looked
// at counts as there.
bool Present(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

FileState CannotRead(const std::string& filePathName, const std::string& reason)
{
    return {filePathName, State::CannotRead, reason, std::nullopt, std::nullopt, "", false};
}

// The state of a stored file whose local copy holds `local` and which this computer last held
// as `held`: compared with the stored hash `stored`.
State Compare(const std::string& local, const std::optional<std::string>& held, const std::string& stored)
{
    if (local == stored) return State::Same;
    if (held && local == *held) return State::ChangedThere;
    if (held && stored == *held) return State::ChangedHere;
    return State::ChangedOnBoth;
}

// Reads the local copy at `path` of `file` into its state: its hash, or why it cannot be
// read. False when there is nothing to hash (no copy, or not a regular file), with the state
// set for that.
bool ReadLocal(const std::string& path, FileState& file)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            file.state = State::MissingHere;
        } else {
            file.state = State::CannotRead;
            file.reason = std::strerror(errno);
        }
        return false;
    }
    file.localPath = path;
    // A link or anything else that is not a file: the next sync puts the stored file there.
    if (!S_ISREG(info.st_mode)) {
        file.state = State::ChangedHere;
        return false;
    }
    std::string hash;
    const qzos::Status read = qzos::Sha256OfFile(path, hash);
    if (!read.Ok()) {
        file.reason = read.Text();
        file.state = State::CannotRead;
        return false;
    }
    file.localHash = hash;
    return true;
}

FileState StateOfStored(const Session& session, const LocalRecord& record, const StoredFile& row,
                        const std::string& userFolder)
{
    FileState file{row.filePathName,
                   State::Same,
                   "",
                   std::nullopt,
                   record.HashOf(row.filePathName),
                   "",
                   row.filePathName.compare(0, userFolder.size(), userFolder) == 0};
    if (!row.stored) {
        file.state = State::Unfinished;
        return file;
    }
    if (!ReadLocal(LocalCopyOf(session, row.filePathName), file)) return file;
    file.state = row.hash ? Compare(*file.localHash, file.heldHash, *row.hash) : State::NotChecked;
    return file;
}

// The state of the entry `path`, named `name`, that lies in the user settings folder and is
// not stored.
FileState StateOfUnstored(const LocalRecord& record, const fs::path& path, const std::string& name)
{
    FileState file{name, State::OnlyHere, "", std::nullopt, record.HashOf(name), "", true};
    if (!ReadLocal(path.string(), file)) {
        if (file.state != State::CannotRead) file.state = State::OnlyHere;
        return file;
    }
    if (file.heldHash && *file.localHash == *file.heldHash) file.state = State::RemovedThere;
    return file;
}

// Adds the entries below `folder` (whose file path name is `name`) that are not stored, in
// name order, each named by its own path: a link is named, never followed. A folder that
// cannot be listed is "cannot read": the next sync would delete what it holds.
void AddUnstored(const LocalRecord& record, const fs::path& folder, const std::string& name,
                 const std::set<std::string>& stored, std::vector<FileState>& states)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) states.push_back(CannotRead(name, error.message()));
        return;
    }
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator end; it != end; it.increment(error)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const std::string child = name + "\\" + entry.path().filename().string();
        std::error_code kindError;
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError))
            AddUnstored(record, entry.path(), child, stored, states);
        else if (!stored.count(child))
            states.push_back(StateOfUnstored(record, entry.path(), child));
    }
    if (error) states.push_back(CannotRead(name, error.message()));
}

}  // namespace

const char* StateName(State state)
{
    switch (state) {
        case State::Same:
            return "same";
        case State::ChangedHere:
            return "changed here";
        case State::ChangedThere:
            return "changed there";
        case State::ChangedOnBoth:
            return "changed on both";
        case State::MissingHere:
            return "missing here";
        case State::OnlyHere:
            return "only here";
        case State::RemovedThere:
            return "removed there";
        case State::NotChecked:
            return "not checked";
        case State::Unfinished:
            return "unfinished";
        case State::CannotRead:
            return "cannot read";
    }
    return "?";
}

bool CollectStates(const Session& session, const LocalRecord& record, std::vector<FileState>& states)
{
    const CString logName = EffectiveLogName(session);
    std::vector<StoredFile> rows;
    if (logName.IsEmpty() || !ReadStoredFiles(*CQZDBConnect::GetCurDBConnect(), logName, rows)) return false;
    CollectStates(session, record, rows, states);
    return true;
}

void CollectStates(const Session& session, const LocalRecord& record, const std::vector<StoredFile>& rows,
                   std::vector<FileState>& states)
{
    const std::string user = ToUtf8(EffectiveLogName(session));
    const std::string userFolder = "Settings\\" + user + "\\";
    std::set<std::string> stored;
    for (const StoredFile& row : rows) {
        stored.insert(row.filePathName);
        states.push_back(StateOfStored(session, record, row, userFolder));
    }
    AddUnstored(record, fs::path(session.AppPath()) / "Settings" / user, "Settings\\" + user, stored, states);
}

bool NothingHeldHere(const Session& session, const std::vector<std::string>& names)
{
    const fs::path userFolder = fs::path(session.AppPath()) / "Settings" / ToUtf8(EffectiveLogName(session));
    if (Present(userFolder)) {
        // Only a real folder that reads as empty counts; a link or one that cannot be read may
        // hold anything.
        std::error_code error;
        const bool empty = fs::is_directory(fs::symlink_status(userFolder, error)) && fs::is_empty(userFolder, error);
        if (error || !empty) return false;
    }
    return std::none_of(names.begin(), names.end(),
                        [&](const std::string& name) { return Present(LocalCopyOf(session, name)); });
}

bool IsLocalChange(const FileState& file)
{
    return file.localHash && file.localHash != file.heldHash && file.state != State::Same;
}

}  // namespace qzsettings
