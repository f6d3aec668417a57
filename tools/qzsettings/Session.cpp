/*
 * Turns the parsed settings into the state one command runs with, applying them to the client
 * libraries in a fixed order in which each step throws StartError on text it cannot use; the
 * destructor closes the current database connection. The statement trace is exported first. The
 * application folder is resolved and handed to the libraries, the user is logged on or off, the
 * machine name is set and the log name converted. The user-folder name check follows once both
 * names are known, and the database is opened last, after every option has passed its checks.
 */
#include "Session.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Command.h"
#include "CommandLine.h"
#include "NameChecks.h"
#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "StartError.h"
#include "Text.h"
#include "qzdb/Address.h"
#include "qzstore/SettingsStore.h"

namespace qzsettings {

namespace fs = std::filesystem;

namespace {

// The folder that holds the running program.
std::string ProgramFolder()
{
    std::error_code error;
    // /proc/self/exe is the Linux link to the running executable; when it cannot be read the
    // folder cannot be found, and --app-path is the way round it.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) throw StartError("cannot find the folder of qzsettings; give --app-path");
    return program.parent_path().string();
}

// `path` made absolute and normal, without a final slash; it must be an existing folder.
std::string ApplicationFolder(const std::string& path)
{
    std::error_code error;
    fs::path folder = fs::absolute(path, error).lexically_normal();
    // A path that exists but is not a folder gets its own message; the next check reports
    // everything else, a failed absolute() or exists() included, as a folder that does not exist.
    if (!error && fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw StartError("the application folder '" + path + "' is not a folder");
    if (error || !fs::is_directory(folder, error))
        throw StartError("the application folder '" + path + "' does not exist");
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The operating system's login name of the user running the tool, or empty.
std::string LoginName()
{
    // The password database is asked first, then LOGNAME, then USER; an empty value in any of them
    // counts as absent.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    for (const char* variable : {"LOGNAME", "USER"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

// `text` on one line: each run of white space (line breaks included) becomes one blank.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char ch : text) {
        // Leading white space is dropped because no blank is added to an empty line, and a
        // trailing blank is removed after the loop: "cannot\n  open\t" becomes "cannot open".
        const bool blank = std::isspace(static_cast<unsigned char>(ch));
        if (!blank)
            line += ch;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

Answer AnswerOf(const Settings& settings)
{
    // --yes wins when both --yes and --no are set; with neither, questions are asked.
    if (settings.yes) return Answer::Yes;
    if (settings.no) return Answer::No;
    return Answer::Ask;
}

}  // namespace

Session::Session(const CommandLine& line) : m_boxes(AnswerOf(line.settings))
{
    const Settings& settings = line.settings;
    // Set in the environment before any library call below, so the variable is already in place
    // when the database is opened.
    if (settings.traceSql) setenv("QZ_TRACE_SQL", settings.traceSql->c_str(), 1);
    m_appPath = ApplicationFolder(settings.appPath.value_or(ProgramFolder()));
    QZSetAppPath(ToGbk("the application folder", m_appPath));
    LogOn(settings);
    SetMachine(settings);
    if (settings.logName) m_logName = ToGbk("--log-name", *settings.logName);
    // Runs after both LogOn and the log name, because UserName() prefers --log-name over the
    // logged-on user; the message names whichever one supplied the name.
    if (UsesUserFolder(*line.command))
        CheckFolderName(m_logName.IsEmpty() ? "the user name" : "--log-name", UserName());
    // Without --db the database is pdm.db in the application folder, e.g. /opt/qz/pdm.db.
    OpenDatabase(settings.db.value_or(m_appPath + "/pdm.db"));
}

Session::~Session()
{
    CQZDBConnect::CloseCurDBConnect();
}

std::string Session::UserName() const
{
    // m_logName is GBK and has to be converted, while m_user is already UTF-8.
    return m_logName.IsEmpty() ? m_user : ToUtf8(m_logName);
}

std::string Session::MachineName() const
{
    CMachineInfo info;
    // When GetInfo fails, the result is the empty name rather than an error.
    return info.GetInfo() ? ToUtf8(info.GetName()) : "";
}

void Session::LogOn(const Settings& settings)
{
    // --no-user overrides both --user and the login name, so nobody is logged on.
    if (settings.noUser) {
        QZLogOffUser();
        return;
    }
    const std::optional<std::string>& user = settings.user;
    // An explicitly empty --user is refused rather than treated as absent; without --user the
    // login name is used, and when that is empty too nobody is logged on.
    if (user && user->empty()) throw StartError("--user needs a name; --no-user logs nobody on");
    m_user = user ? *user : LoginName();
    if (m_user.empty())
        QZLogOffUser();
    else
        QZLogOnUser(ToGbk(user ? "the user name" : "the login name", m_user));
}

void Session::SetMachine(const Settings& settings)
{
    const std::optional<std::string>& machine = settings.machine;
    if (!machine) return;
    if (machine->empty())
        throw StartError("--machine needs a name: the marks of stored files tell computers apart by it");
    CheckMachineName("the machine name", *machine);
    QZSetMachineInfo(ToGbk("the machine name", *machine));
}

void Session::OpenDatabase(const std::string& address)
{
    // The form without the password is kept for Database() and for the message if opening fails.
    m_database = AddressForDisplay(address);
    if (address == ":memory:" || address == "sqlite::memory:")
        throw StartError("the database '" + address + "' keeps nothing after the command: give a file");
    std::string error;
    QZUseSettingsStore();
    if (!CQZDBConnect::OpenCurDBConnect(address.c_str(), error))
        throw StartError("cannot open the database '" + m_database + "': " + OneLine(error));
}

}  // namespace qzsettings
