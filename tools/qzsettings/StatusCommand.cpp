#include "StatusCommand.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "Invocation.h"
#include "JsonOutput.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzsave/Sha256.h"

namespace fs = std::filesystem;

namespace {

// The state of one stored file here, beside its file path name.
struct FileState {
    std::string filePathName;
    std::string state;
};

// "same", "changed here" or "missing here" for a stored file; "not checked" when no hash
// was stored with it.
std::string StateOf(const Session& session, const StoredFile& row)
{
    const std::string local = LocalCopyOf(session, row.filePathName);
    std::error_code error;
    if (!fs::is_regular_file(local, error)) return "missing here";
    if (!row.hash) return "not checked";
    std::string hash;
    std::string reason;
    if (!Sha256OfFile(local, hash, reason)) return "changed here";
    return hash == *row.hash ? "same" : "changed here";
}

// The files in the user settings folder that are not stored, as file path names.
void AddLocalOnly(const Session& session, const std::string& logName, const std::map<std::string, bool>& stored,
                  std::vector<FileState>& states)
{
    const fs::path folder = fs::path(session.AppPath()) / "Settings" / logName;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string name = "Settings\\" + logName + "\\" + fs::relative(it->path(), folder).string();
        for (char& ch : name)
            if (ch == '/') ch = '\\';
        if (!stored.count(name)) states.push_back({name, "only here"});
    }
}

bool CollectStates(Session& session, std::vector<FileState>& states)
{
    const CString logName = EffectiveLogName(session);
    std::vector<StoredFile> rows;
    if (logName.IsEmpty() || !ReadStoredFiles(*CQZDBConnect::GetCurDBConnect(), logName, rows)) return false;
    std::map<std::string, bool> stored;
    for (const StoredFile& row : rows) {
        stored[row.filePathName] = true;
        states.push_back({row.filePathName, StateOf(session, row)});
    }
    AddLocalOnly(session, ToUtf8(logName), stored, states);
    return true;
}

void Print(const std::vector<FileState>& states, bool json)
{
    if (!json) {
        for (const FileState& file : states) std::printf("%-12s  %s\n", file.state.c_str(), file.filePathName.c_str());
        return;
    }
    std::vector<nlohmann::ordered_json> items;
    for (const FileState& file : states)
        items.push_back({{"file_path_name", file.filePathName}, {"state", file.state}});
    PrintJsonArray(items);
}

}  // namespace

int RunStatus(const Invocation& invocation, Session& session)
{
    std::vector<FileState> states;
    if (!CollectStates(session, states)) {
        std::fprintf(stderr, "qzsettings: could not read the stored settings of %s: %s\n", session.UserName().c_str(),
                     session.UserName().empty() ? "nobody is logged on" : CQZDBConnect::LastError().c_str());
        return 1;
    }
    Print(states, invocation.settings.json);
    for (const FileState& file : states)
        if (file.state != "same") return 1;
    return 0;
}
