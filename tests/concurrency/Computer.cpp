/*
 * Drives the settings manager the way one client would. Start points the library at this
 * computer's application folder and machine name, installs a message-box handler and opens the
 * database connection, so it must come before CreateRows or RunRounds. Upload stores the plan's
 * version of a path from a scratch file, and Download runs a full download and checks the local
 * copies against the plan. sync repeats Download and the mark until the mark is accepted. Every
 * problem goes into m_failures instead of stopping the run, and the parent reads them later.
 */
#include "concurrency/Computer.h"

#include <filesystem>
#include <fstream>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "concurrency/LocalCopies.h"
#include "concurrency/Plan.h"
#include "fw/Gbk.h"
#include "fw/MessageBox.h"

namespace concurrency {

// m_app is built from m_folder, not from the moved-from parameter; this relies on m_folder being
// declared before m_app.
Computer::Computer(int number, std::string folder, std::string address)
    : m_number(number), m_folder(std::move(folder)), m_app(m_folder + "/app"), m_address(std::move(address))
{
}

bool Computer::Start()
{
    std::filesystem::create_directories(m_app);
    QZSetAppPath(Utf8ToGbkOrThrow(m_app));
    QZSetMachineInfo(Utf8ToGbkOrThrow(MachineName(m_number)));
    // Yes/No questions always get Yes. Any other box counts as a failure, except while a mark is
    // being attempted in sync.
    SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT style) {
        if ((style & MB_TYPEMASK) == MB_YESNO) return IDYES;
        if (!m_syncing) fail("message box: " + GbkToUtf8OrThrow(text));
        return IDOK;
    });
    std::string error;
    if (CQZDBConnect::OpenCurDBConnect(m_address.c_str(), error)) return true;
    fail("cannot connect: " + error);
    return false;
}

void Computer::CreateRows()
{
    std::string user = CreatingUser(m_number);
    // The private row comes first; the race row is one that every computer of the same user tries
    // to create at the same time.
    Upload(user, PrivatePath(user, m_number), kCreatingRound);
    Upload(user, RacePath(user), kCreatingRound);
}

void Computer::RunRounds()
{
    for (int round = 0; round < kRounds; ++round) {
        std::string user = RoundUser(m_number, round);
        Upload(user, RoundPath(m_number, round), round);
        // Every other round clears this computer's mark first: the load check must then say
        // no, whatever the other computers do meanwhile.
        if (round % 2 == 1) unmark(user);
        // In odd rounds the mark was just cleared, so sync has to set it again from scratch.
        sync(user);
    }
}

// What a client does at log-on: the full download, then the mark. The mark is refused for a
// row whose content another computer replaced after this one downloaded it; the client then
// downloads again.
void Computer::sync(const std::string& user)
{
    // A refused mark means another computer replaced a row, so each retry downloads again first.
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Download(user);
        // The flag covers only the mark call, so message boxes raised during Download still count
        // as failures.
        m_syncing = true;
        const int marked = m_manage.SetLoadedFlag(1, Utf8ToGbkOrThrow(user));
        m_syncing = false;
        if (marked == 1) return;
    }
    fail("marking " + user + " failed " + std::to_string(kAttempts) + " times");
}

void Computer::Upload(const std::string& user, const std::string& path, int round)
{
    std::string local = m_folder + "/upload";
    // The temporary stream is closed at the end of this statement, so the bytes are flushed before
    // SetSettings reads the file. Truncating keeps a shorter version from leaving old tail bytes
    // behind.
    std::ofstream(local, std::ios::binary | std::ios::trunc) << Version(path, m_number, round);
    if (m_manage.SetSettings(Utf8ToGbkOrThrow(local), Utf8ToGbkOrThrow(path), "", Utf8ToGbkOrThrow(user)) != 1)
        fail("upload of " + path + " failed");
}

void Computer::Download(const std::string& user)
{
    if (m_manage.LoadSettings(Utf8ToGbkOrThrow(user)) != 1) fail("full download of " + user + " failed");
    for (const std::string& problem : CheckLocalCopies(m_app, user, StoredPaths(user))) fail(problem);
}

void Computer::unmark(const std::string& user)
{
    CString logName = Utf8ToGbkOrThrow(user);
    if (m_manage.SetLoadedFlag(0, logName) != 1) fail("clearing the mark of " + user + " failed");
    // The load check must answer 0 right after the clear, whatever the other computers are doing.
    if (m_manage.SettingsIsLoaded(logName) != 0)
        fail("the load check of " + user + " does not say 0 after clearing the mark");
}

void Computer::fail(const std::string& what)
{
    // The machine-name prefix tells the children's lines apart on the shared stderr.
    m_failures.push_back(MachineName(m_number) + ": " + what);
}

}  // namespace concurrency
