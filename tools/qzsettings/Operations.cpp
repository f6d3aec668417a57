#include "Operations.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DownloadCheck.h"
#include "FileStates.h"
#include "Invocation.h"
#include "KeptCopies.h"
#include "LocalRecord.h"
#include "Progress.h"
#include "QZDBConnection.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "Reason.h"
#include "RecordUpdates.h"
#include "Session.h"
#include "StartError.h"
#include "StoredRows.h"
#include "Text.h"
#include "UploadCheck.h"
#include "qzcore/FilePathName.h"

namespace qzsettings {

namespace {

int Done(const std::string& outcome)
{
    ClearProgressLine();
    std::printf("%s\n", Escaped(outcome).c_str());
    return 0;
}

int Failed(const std::string& reason)
{
    ClearProgressLine();
    std::fprintf(stderr, "qzsettings: %s\n", Escaped(reason).c_str());
    return 1;
}

constexpr const char* kNobody = "nobody is logged on: give --user NAME or --log-name NAME";

// Fails for an operation that gave 0: with the reason that nobody is logged on when that is
// so, else with `reason`.
int FailedFor(const Session& session, const std::string& reason)
{
    return Failed(session.UserName().empty() ? kNobody : reason);
}

std::string Owner(const Session& session)
{
    return session.UserName() + "'s settings";
}

// Why the user settings folder cannot be built on this computer, or the empty text.
std::string WhyNoUserFolder(const Session& session)
{
    return WhyNotWritable(session, session.AppPath() + "/Settings/" + ToUtf8(EffectiveLogName(session)));
}

// Keeps a copy of each local change that a download is about to replace or delete (of the
// file `only` alone, when it is given), and says where on standard output. Empty when the
// download may go on, else why not.
std::string KeepChangesBeforeDownload(const Session& session, const std::optional<std::string>& only = std::nullopt)
{
    const std::string user = ToUtf8(EffectiveLogName(session));
    // A computer that holds nothing of the user's (the first log-on there) has nothing to
    // keep: the stored names alone, one query, tell so.
    std::vector<std::string> names;
    if (!ReadStoredNames(*CQZDBConnect::GetCurDBConnect(), EffectiveLogName(session), names))
        return WithReason("could not read the stored settings of " + user);
    if (NothingHeldHere(session, names)) return "";
    const LocalRecord record(session.AppPath(), user);
    std::vector<FileState> states;
    if (!CollectStates(session, record, states)) return WithReason("could not read the stored settings of " + user);
    if (only) std::erase_if(states, [&](const FileState& file) { return file.filePathName != *only; });
    std::vector<KeptCopy> kept;
    std::string error;
    if (!KeepLocalChanges(session, user, states, kept, error)) return error;
    for (const KeptCopy& copy : kept)
        std::printf("%s\n",
                    Escaped("kept this computer's changes to '" + copy.filePathName + "' as " + copy.path).c_str());
    return "";
}

// Records `filePathName` after it moved between its local copy and the database, as
// RecordAfterDownload does for all.
void RecordAfterUpload(const Session& session, const std::string& filePathName)
{
    std::string error;
    if (!RecordIfHeld(session, filePathName, error))
        std::fprintf(stderr, "qzsettings: %s\n",
                     Escaped("could not record what this computer holds (" + error + ")").c_str());
}

// After a full download, from one reading of the stored files: warns of each stored file it
// left out, and why, then records what this computer holds. A record that cannot be written
// only makes status more careful, and is said on standard error.
void AfterFullDownload(const Session& session)
{
    const CString logName = EffectiveLogName(session);
    std::vector<StoredFile> rows;
    std::string error;
    if (ReadStoredFiles(*CQZDBConnect::GetCurDBConnect(), logName, rows)) {
        for (const std::string& line : LeftOutOfFullDownload(session, logName, rows))
            std::fprintf(stderr, "qzsettings: %s\n", Escaped(line).c_str());
        if (RecordHeldFiles(session, rows, error)) return;
    } else {
        error = "could not read the stored settings of " + ToUtf8(logName) + ": " + CQZDBConnect::LastError();
    }
    std::fprintf(stderr, "qzsettings: %s\n",
                 Escaped("could not record what this computer holds (" + error +
                         "); status cannot tell where files changed until the next sync")
                     .c_str());
}

int RunFullDownload(Session& session)
{
    if (session.UserName().empty()) return Failed(kNobody);
    CQZUserSettingsManage manage;
    std::string refusal = WhyNoUserFolder(session);
    if (refusal.empty()) refusal = KeepChangesBeforeDownload(session);
    if (!refusal.empty()) return Failed("cannot download " + Owner(session) + ": " + refusal);
    if (manage.LoadSettings(session.LogName())) {
        AfterFullDownload(session);
        return Done("downloaded " + Owner(session) + " below " + session.AppPath());
    }
    return FailedFor(session, WithReason("could not download every file of " + Owner(session) +
                                         " (the files that could be written were written)"));
}

int RunSingleDownload(const Invocation& invocation, Session& session)
{
    if (session.UserName().empty()) return Failed(kNobody);
    CQZUserSettingsManage manage;
    const CString& filePathName = invocation.operands[0];
    const bool toFile = invocation.settings.to.has_value();
    const std::string target = toFile ? ToUtf8(invocation.to) : LocalCopyOf(session, ToUtf8(filePathName));
    const std::string name = "'" + ToUtf8(filePathName) + "'";
    const std::string stored = qzcore::WithBackslashes(ToUtf8(filePathName));
    std::string refusal = toFile ? "" : WhyNotWritable(session, target);
    if (refusal.empty() && !toFile) refusal = KeepChangesBeforeDownload(session, stored);
    if (!refusal.empty()) return Failed("cannot download " + name + " to " + target + ": " + refusal);
    const int result = toFile ? manage.LoadSettings(filePathName, session.LogName(), invocation.to)
                              : manage.LoadSettings(filePathName, session.LogName());
    if (result && !toFile) RecordAfterUpload(session, stored);
    if (result) return Done("downloaded " + name + " to " + target);
    const std::string reason = FailureReason();
    return FailedFor(session, "could not download " + name + " of " + session.UserName() + " to " + target + ": " +
                                  (reason.empty() ? "it is not stored" : reason));
}

// Uploads `localFile` as `filePathName`. Another program may remove the file's row while
// its content is being stored; the upload then comes after that removal and is made once
// more, as a new row, with the failure of the first try not shown. True when stored.
bool StoreRetryingRemoved(Session& session, const CString& localFile, const CString& filePathName,
                          const CString& remark)
{
    CQZUserSettingsManage manage;
    session.Boxes().HoldMessages();
    const bool stored = manage.SetSettings(localFile, filePathName, remark, session.LogName()) != 0;
    std::error_code error;
    const bool removed = !stored && std::filesystem::exists(ToUtf8(localFile), error) &&
                         CountStoredRows(EffectiveLogName(session), filePathName) == 0;
    session.Boxes().ReleaseMessages(!stored && !removed);
    if (stored || !removed) return stored;
    return manage.SetSettings(localFile, filePathName, remark, session.LogName()) != 0;
}

}  // namespace

int RunUpload(const Invocation& invocation, Session& session)
{
    const CString& localFile = invocation.operands[0];
    const CString& filePathName = invocation.operands[1];
    CQZUserSettingsManage manage;
    const int refusals = session.Refusals();
    const std::string what = "'" + ToUtf8(localFile) + "' as '" + ToUtf8(filePathName) + "'";
    const std::string refusal = WhyNotUploadable(session, filePathName);
    if (!refusal.empty()) return Failed("cannot store " + what + ": " + refusal);
    if (StoreRetryingRemoved(session, localFile, filePathName, invocation.remark)) {
        // Uploading the local copy itself: this computer holds what is stored now.
        const std::string stored = qzcore::WithBackslashes(ToUtf8(filePathName));
        std::error_code error;
        if (std::filesystem::equivalent(ToUtf8(localFile), LocalCopyOf(session, stored), error))
            RecordAfterUpload(session, stored);
        return Done("stored " + what + " for " + session.UserName());
    }
    std::error_code error;
    if (!std::filesystem::exists(ToUtf8(localFile), error))
        return Failed("cannot upload '" + ToUtf8(localFile) + "': no such file");
    if (session.Refusals() > refusals)
        return Failed("kept the stored '" + ToUtf8(filePathName) + "': the answer was No (--yes overwrites)");
    return FailedFor(session, WithReason("could not store " + what + " for " + session.UserName()));
}

int RunDownload(const Invocation& invocation, Session& session)
{
    return invocation.operands.empty() ? RunFullDownload(session) : RunSingleDownload(invocation, session);
}

int RunMark(const Invocation&, Session& session)
{
    CQZUserSettingsManage manage;
    if (manage.SetLoadedFlag(1, session.LogName()))
        return Done("marked " + Owner(session) + " as held by " + session.MachineName());
    if (session.MachineName().empty()) return Failed("this computer has no name: give --machine NAME");
    const std::string failed = "could not mark " + Owner(session) + " as held by " + session.MachineName();
    // A computer is marked only on files it holds as they are stored.
    if (FailureReason().empty())
        return FailedFor(session, failed + ": it does not hold every stored file as stored (download them first)");
    return FailedFor(session, WithReason(failed));
}

int RunUnmark(const Invocation&, Session& session)
{
    CQZUserSettingsManage manage;
    if (manage.SetLoadedFlag(0, session.LogName()))
        return Done("removed the mark of " + session.MachineName() + " from " + Owner(session));
    if (session.MachineName().empty()) return Failed("this computer has no name: give --machine NAME");
    return FailedFor(session,
                     WithReason("could not remove the mark of " + session.MachineName() + " from " + Owner(session)));
}

int RunCheck(const Invocation&, Session& session)
{
    CQZUserSettingsManage manage;
    if (manage.SettingsIsLoaded(session.LogName())) return Done("loaded");
    // A check that could not ask the database is no answer: say why instead.
    if (!session.UserName().empty() && !FailureReason().empty())
        return Failed(WithReason("cannot tell whether " + Owner(session) + " are loaded on " + session.MachineName()));
    std::printf("not loaded\n");
    return session.UserName().empty() ? Failed(kNobody) : 1;
}

int RunRemove(const Invocation& invocation, Session& session)
{
    if (session.LogName().IsEmpty())
        return Failed("remove needs --log-name NAME: stored settings are removed only for a user named there");
    CQZUserSettingsManage manage;
    const bool all = invocation.settings.all;
    if (!all && invocation.operands[0].IsEmpty())
        return Failed("remove: an empty FILE_PATH_NAME names no stored file (--all removes every one)");
    const std::string owner = ToUtf8(session.LogName());
    const std::string what = all ? "every stored file" : "'" + ToUtf8(invocation.operands[0]) + "'";
    // The rows are counted before and after, so that a removal that found nothing says so.
    const long before = CountStoredRows(session.LogName());
    if (before < 0) return Failed(WithReason("could not read the stored settings of " + owner));
    if (before == 0) return Failed("nothing is stored for " + owner + ": nothing was removed");
    const int result = all ? manage.RemoveAllSettings(session.LogName())
                           : manage.RemoveSettings(invocation.operands[0], session.LogName());
    if (!result) return Failed(WithReason("could not remove " + what + " of " + owner));
    if (CountStoredRows(session.LogName()) == before)
        return Failed("nothing is stored as " + what + " for " + owner + ": nothing was removed");
    return Done("removed " + what + " of " + owner + " from the database");
}

int RunSync(const Invocation&, Session& session)
{
    // A mark is refused for a file that another computer replaced after this download; the
    // newer content is then downloaded in turn.
    constexpr int kAttempts = 5;
    CQZUserSettingsManage manage;
    const std::string machine = session.MachineName();
    if (session.UserName().empty()) return Failed(kNobody);
    // With nothing stored there is nothing to download: the local folder is left as it is.
    const long stored = CountStoredRows(ToGbk("the user name", session.UserName()));
    if (stored < 0) return Failed(WithReason("could not read the stored settings of " + session.UserName()));
    if (stored == 0) return Done("no stored settings for " + session.UserName() + ": nothing to download");
    if (manage.SettingsIsLoaded(session.LogName())) return Done(Owner(session) + " are already loaded on " + machine);
    std::string refusal = WhyNoUserFolder(session);
    if (refusal.empty()) refusal = KeepChangesBeforeDownload(session);
    if (!refusal.empty()) return Failed("cannot download " + Owner(session) + ": " + refusal);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!manage.LoadSettings(session.LogName()))
            return Failed(WithReason("could not download every file of " + Owner(session) + "; " + machine +
                                     " is not marked as holding them"));
        // A mark refused here and given on a later try is no failure: its message is shown
        // only when the last try fails too.
        session.Boxes().HoldMessages();
        const bool marked = manage.SetLoadedFlag(1, session.LogName()) != 0;
        session.Boxes().ReleaseMessages(!marked && attempt + 1 == kAttempts);
        if (marked) {
            AfterFullDownload(session);
            return Done("downloaded " + Owner(session) + " and marked them as held by " + machine);
        }
    }
    return Failed(WithReason("downloaded " + Owner(session) + " but could not mark them as held by " + machine +
                             ": they kept changing during the download, or the database refused the mark"));
}

void CheckDownload(const Invocation& invocation)
{
    if (invocation.settings.to.has_value() && invocation.operands.empty())
        throw StartError("download: --to needs a FILE_PATH_NAME (see 'qzsettings download --help')");
}

void CheckRemove(const Invocation& invocation)
{
    if (invocation.settings.all == !invocation.operands.empty())
        throw StartError("remove: give either FILE_PATH_NAME or --all (see 'qzsettings remove --help')");
}

}  // namespace qzsettings
