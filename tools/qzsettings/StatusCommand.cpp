/*
 * Compares each stored settings file of the effective user with its local copy and prints one text
 * line or JSON object per file, then the copies kept aside. RunStatus builds the local record for
 * the effective log name, collects the states through the session, and prints them. It returns 1
 * when the stored settings cannot be read or any file is not Same, otherwise 0.
 */
#include "StatusCommand.h"

#include <cstdio>
#include <vector>

#include "FileStates.h"
#include "Invocation.h"
#include "JsonOutput.h"
#include "KeptCopies.h"
#include "LocalRecord.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"

namespace qzsettings {

namespace {

void PrintText(const std::vector<FileState>& states, const std::vector<KeptCopy>& kept)
{
    for (const FileState& file : states) {
        // The reason follows the file name after a colon. The whole text is escaped so a stored
        // name cannot break the line, and the state name is padded to 15 columns so the names line
        // up.
        const std::string reason = file.reason.empty() ? "" : ": " + file.reason;
        std::printf("%-15s  %s\n", StateName(file.state), Escaped(file.filePathName + reason).c_str());
    }
    for (const KeptCopy& copy : kept)
        std::printf("%-15s  %s\n", "kept", Escaped(copy.filePathName + " as " + copy.path).c_str());
}

void PrintJson(const std::vector<FileState>& states, const std::vector<KeptCopy>& kept)
{
    std::vector<nlohmann::ordered_json> items;
    for (const FileState& file : states) {
        nlohmann::ordered_json item{{"file_path_name", file.filePathName}, {"state", StateName(file.state)}};
        // The reason key appears only when there is one, so readers of the JSON have to treat it
        // as optional.
        if (!file.reason.empty()) item["reason"] = file.reason;
        items.push_back(item);
    }
    for (const KeptCopy& copy : kept)
        items.push_back({{"file_path_name", copy.filePathName}, {"state", "kept"}, {"kept_as", copy.path}});
    PrintJsonArray(items);
}

}  // namespace

int RunStatus(const Invocation& invocation, Session& session)
{
    const std::string user = ToUtf8(EffectiveLogName(session));
    const LocalRecord record(session.AppPath(), user);
    std::vector<FileState> states;
    if (!CollectStates(session, record, states)) {
        std::fprintf(stderr, "qzsettings: could not read the stored settings of %s: %s\n",
                     Escaped(session.UserName()).c_str(),
                     session.UserName().empty() ? "nobody is logged on" : CQZDBConnect::LastError().c_str());
        return 1;
    }
    const std::vector<KeptCopy> kept = KeptCopiesOf(session, user);
    if (invocation.settings.json)
        PrintJson(states, kept);
    else
        PrintText(states, kept);
    // Kept copies do not change the status; any file that is not Same makes it 1, so a script can
    // test for an up-to-date computer.
    for (const FileState& file : states)
        if (file.state != State::Same) return 1;
    return 0;
}

}  // namespace qzsettings
