#include "HistoryCommand.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Invocation.h"
#include "JsonOutput.h"
#include "Progress.h"
#include "QZDBConnection.h"
#include "QZSaveFile.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "Reason.h"
#include "Session.h"
#include "StartError.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzcore/Names.h"
#include "qzos/FileSystem.h"
#include "qzsave/SignalCleanup.h"
#include "qzstore/StoredRows.h"

namespace qzsettings {

namespace {

using qzcore::kDatabaseName;

// One kept version of a stored file, in UTF-8.
struct Version {
    std::string id;
    long long version = 0;
    std::string hash;
    long long size = -1;
    std::string when;
    std::string computer;
    std::string remark;
};

Version FromKept(const QZKeptVersion& kept)
{
    return {ToUtf8(kept.id),   kept.version,          ToUtf8(kept.hash),  kept.size,
            ToUtf8(kept.when), ToUtf8(kept.computer), ToUtf8(kept.remark)};
}

// The kept versions of `filePathName` of the user, oldest first. False when the database
// could not answer.
bool ReadVersions(const CString& logName, const CString& filePathName, std::vector<Version>& versions)
{
    CString name = filePathName;
    name.Replace('/', '\\');
    std::vector<QZKeptVersion> kept;
    if (!QZReadKeptVersions(*CQZDBConnect::GetCurDBConnect(), logName, name, kept)) return false;
    for (const QZKeptVersion& version : kept) versions.push_back(FromKept(version));
    return true;
}

void PrintVersions(const std::vector<Version>& versions, bool json)
{
    if (json) {
        std::vector<nlohmann::ordered_json> items;
        for (const Version& v : versions)
            items.push_back({{"version", v.version},
                             {"hash", v.hash},
                             {"size", v.size},
                             {"when", v.when},
                             {"computer", v.computer}});
        PrintJsonArray(items);
        return;
    }
    std::printf("%-7s  %-12s  %10s  %-20s  %s\n", "VERSION", "HASH", "SIZE", "WHEN", "COMPUTER");
    for (const Version& v : versions)
        std::printf("%-7lld  %-12s  %10lld  %-20s  %s\n", v.version, v.hash.substr(0, 12).c_str(), v.size,
                    v.when.c_str(), v.computer.empty() ? "-" : Escaped(v.computer).c_str());
}

int Fail(const std::string& reason)
{
    ClearProgressLine();
    std::fprintf(stderr, "qzsettings: %s\n", Escaped(reason).c_str());
    return 1;
}

// How many names a new temporary file tries before it gives up.
constexpr int kTemporaryNameAttempts = 100;

// Creates a new empty file named `prefix` and 16 random hex digits, through the file system
// in use, and gives its name. Throws StartError, with the system's reason, when it cannot.
std::string createTemporaryFile(const std::string& prefix)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%08x%08x", entropy(), entropy());
        const std::string path = prefix + digits;
        const int fd = qzos::Fs().Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            qzos::Fs().Close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    throw StartError("cannot create a temporary file " + prefix + "*: " + std::strerror(errno));
}

// A temporary file that is removed when it goes, and when SIGTERM or SIGINT ends the program.
class TemporaryFile {
public:
    TemporaryFile()
    {
        const char* folder = std::getenv("TMPDIR");
        // SIGTERM or SIGINT between the file's creation and its watch would leave it behind.
        EndingSignalsHeld held;
        m_path = createTemporaryFile(std::string(folder && *folder ? folder : "/tmp") + "/qzsettings-restore-");
        m_ticket = WatchTemporary(m_path);
    }
    ~TemporaryFile()
    {
        qzos::Fs().Unlink(m_path.c_str());
        UnwatchTemporary(m_ticket);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_ticket = -1;
};

// The IDs of the user's rows of `filePathName`. False when the database could not answer.
bool ReadFileIds(const CString& logName, const CString& filePathName, CStringArray& ids)
{
    return QZReadFileIds(*CQZDBConnect::GetCurDBConnect(), logName, filePathName, ids);
}

// Stores the file at `local` as a new row of `filePathName`, with the version's remark: the
// file was removed since that version was kept. Empty on success, else the reason.
std::string StoreAsNew(const CString& logName, const CString& filePathName, const CString& localFile,
                       const Version& version)
{
    CQZUserSettingsManage manage;
    CString remark = ToGbk("the remark", version.remark);
    if (manage.SetSettings(localFile, filePathName, remark, logName)) return "";
    const std::string reason = FailureReason();
    return reason.empty() ? "the file could not be stored again" : reason;
}

// Stores the file at `local` as the current content of `filePathName`: into the rows the
// user has (an overwrite, which keeps the replaced content as a version and clears every
// mark), or as a new row when the file was removed, also while this restore ran. Empty on
// success, else the reason.
std::string StoreAsCurrent(const CString& logName, const CString& filePathName, const std::string& local,
                           const Version& version)
{
    CStringArray ids;
    if (!ReadFileIds(logName, filePathName, ids)) return CQZDBConnect::LastError();
    const CString localFile = ToGbk("the temporary file", local);
    if (ids.IsEmpty()) return StoreAsNew(logName, filePathName, localFile, version);
    CQZSaveFileToDB transfer;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (transfer.PushFileToDB(QZStoredRowQuery(ids[i]), localFile, QZStoredContentColumn(), kDatabaseName))
            continue;
        const std::string reason = FailureReason();
        // Removed between the look-up and the transfer: the restore stores it anew.
        CStringArray left;
        if (ReadFileIds(logName, filePathName, left) && left.IsEmpty())
            return StoreAsNew(logName, filePathName, localFile, version);
        return "the database refused the content: " + reason;
    }
    return "";
}

// Why version `wanted` (row `id` of the history) could not be read: `failure`, or that it
// was let go meanwhile because newer versions came.
std::string WhyVersionUnread(const std::string& id, long long wanted, const std::string& failure)
{
    if (QZCountKeptVersion(*CQZDBConnect::GetCurDBConnect(), id.c_str()) == 0)
        return "version " + std::to_string(wanted) +
               " was let go while it was being read: newer versions came, and only the last ones are kept";
    return "could not read version " + std::to_string(wanted) + ": " + failure;
}

}  // namespace

int RunHistory(const Invocation& invocation, Session& session)
{
    const CString logName = EffectiveLogName(session);
    if (logName.IsEmpty()) return Fail("nobody is logged on: give --user NAME or --log-name NAME");
    std::vector<Version> versions;
    if (!ReadVersions(logName, invocation.operands[0], versions))
        return Fail("could not read the history: " + CQZDBConnect::LastError());
    if (versions.empty() && !invocation.settings.json) {
        std::printf("no earlier versions of '%s' for %s\n", Escaped(ToUtf8(invocation.operands[0])).c_str(),
                    Escaped(ToUtf8(logName)).c_str());
        return 0;
    }
    PrintVersions(versions, invocation.settings.json);
    return 0;
}

int RunRestore(const Invocation& invocation, Session& session)
{
    const CString logName = EffectiveLogName(session);
    if (logName.IsEmpty()) return Fail("nobody is logged on: give --user NAME or --log-name NAME");
    CString filePathName = invocation.operands[0];
    filePathName.Replace('/', '\\');
    const std::string name = "'" + ToUtf8(filePathName) + "'";
    const long long wanted = std::atoll(invocation.settings.version.value_or("").c_str());
    std::vector<Version> versions;
    if (!ReadVersions(logName, filePathName, versions))
        return Fail("could not read the history: " + CQZDBConnect::LastError());
    for (const Version& version : versions) {
        if (version.version != wanted) continue;
        TemporaryFile copy;
        CQZSaveFileToDB transfer;
        CString failure =
            transfer.PopFileFromDB(QZKeptVersionQuery(version.id.c_str()), ToGbk("the temporary file", copy.Path()),
                                   QZKeptContentColumn(), kDatabaseName);
        if (!failure.IsEmpty()) return Fail(WhyVersionUnread(version.id, wanted, ToUtf8(failure)));
        std::string reason = StoreAsCurrent(logName, filePathName, copy.Path(), version);
        if (!reason.empty()) return Fail("could not restore " + name + ": " + reason);
        ClearProgressLine();
        std::printf("restored version %lld of %s for %s\n", wanted, Escaped(name).c_str(),
                    Escaped(ToUtf8(logName)).c_str());
        return 0;
    }
    return Fail("there is no version " + std::to_string(wanted) + " of " + name + " (see 'qzsettings history')");
}

void CheckRestore(const Invocation& invocation)
{
    const std::string text = invocation.settings.version.value_or("");
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range && text.find_first_not_of("0123456789") == std::string::npos)
        throw StartError("restore: --version " + text + " is larger than any version number");
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '-' || number < 1)
        throw StartError("restore: --version needs a version number (see 'qzsettings history FILE_PATH_NAME')");
}

}  // namespace qzsettings
