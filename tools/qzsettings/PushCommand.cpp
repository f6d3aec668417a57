#include "PushCommand.h"

#include <cstdio>
#include <vector>

#include "FileStates.h"
#include "Invocation.h"
#include "LocalRecord.h"
#include "Progress.h"
#include "QZDBConnection.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "Reason.h"
#include "RecordUpdates.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"

namespace qzsettings {

namespace {

void Say(const std::string& line)
{
    ClearProgressLine();
    std::printf("%s\n", Escaped(line).c_str());
}

void Complain(const std::string& line)
{
    ClearProgressLine();
    std::fprintf(stderr, "qzsettings: %s\n", Escaped(line).c_str());
}

// Whether push uploads `file`: a file of the user settings folder changed here, or only here.
bool IsToPush(const FileState& file)
{
    return file.inUserFolder && file.localHash && (file.state == State::ChangedHere || file.state == State::OnlyHere);
}

// Why push leaves `file` alone although it is not the stored one, or the empty text.
std::string WhyNotPushed(const FileState& file)
{
    if (!file.inUserFolder) return "";
    if (file.state == State::ChangedOnBoth)
        return "it changed here and on another computer (or this computer has no record of it): nothing was "
               "overwritten; compare it with the stored one ('download --to'), then upload the one to keep";
    if (file.state == State::CannotRead) return "it cannot be read: " + file.reason;
    return "";
}

// Uploads `file` from its local copy and records it as held. True when stored.
bool Push(Session& session, const FileState& file)
{
    CQZUserSettingsManage manage;
    const CString local = ToGbk("the local file", file.localPath);
    const CString name = ToGbk("the file path name", file.filePathName);
    if (!manage.SetSettings(local, name, "", session.LogName())) {
        Complain(WithReason("could not upload '" + file.filePathName + "'"));
        return false;
    }
    std::string error;
    if (!RecordIfHeld(session, file.filePathName, error))
        Complain("could not record what this computer holds (" + error + ")");
    Say("uploaded '" + file.filePathName + "' (" + StateName(file.state) + ")");
    return true;
}

// Marks this computer again after uploads, which cleared every computer's mark: it holds
// what it just stored. A mark refused here is no failure of the push.
void MarkAgain(Session& session)
{
    CQZUserSettingsManage manage;
    session.Boxes().HoldMessages();
    manage.SetLoadedFlag(1, session.LogName());
    session.Boxes().ReleaseMessages(false);
}

}  // namespace

int RunPush(const Invocation& invocation, Session& session)
{
    const std::string user = ToUtf8(EffectiveLogName(session));
    if (user.empty()) return Complain("nobody is logged on: give --user NAME or --log-name NAME"), 1;
    const LocalRecord record(session.AppPath(), user);
    std::vector<FileState> states;
    if (!CollectStates(session, record, states))
        return Complain(WithReason("could not read the stored settings of " + user)), 1;
    int status = 0;
    int pushed = 0;
    // The user asked for these uploads: an overwrite of a file changed here is answered Yes.
    if (!invocation.settings.no) session.Boxes().AnswerYes("push uploads what changed here");
    for (const FileState& file : states) {
        if (const std::string why = WhyNotPushed(file); !why.empty()) {
            Complain("not uploaded '" + file.filePathName + "': " + why);
            status = 1;
        } else if (IsToPush(file) && invocation.settings.dryRun) {
            Say("would upload '" + file.filePathName + "' (" + StateName(file.state) + ")");
        } else if (IsToPush(file)) {
            if (!Push(session, file))
                status = 1;
            else
                ++pushed;
        }
    }
    if (pushed > 0) MarkAgain(session);
    if (!invocation.settings.dryRun && pushed == 0 && status == 0)
        Say("nothing to push: no file of " + user + "'s settings folder changed here");
    return status;
}

}  // namespace qzsettings
