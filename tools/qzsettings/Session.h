// Session: the global options, with their environment variables and defaults, applied to the
// client's libraries for the run of one command: the application folder, the logged-on
// user, the computer's name, the answer to questions, the statement trace, and the open
// database. Everything is checked before the database is opened.
#pragma once

#include <string>

#include "MessageBoxes.h"
#include "Progress.h"
#include "fw/CString.h"

namespace qzsettings {

struct CommandLine;
struct Settings;

class Session {
public:
    // Throws StartError when an option's text cannot be used (a machine name or, for the
    // commands that use the user settings folder, a user name that every sync would trip
    // over: NameChecks.h), the application folder does not exist, or the database cannot be
    // opened or is one that keeps nothing (":memory:").
    explicit Session(const CommandLine& line);
    // Closes the database.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The log name given with --log-name (GBK), or the empty text.
    const CString& LogName() const { return m_logName; }
    // The user whose settings the operations act on, in UTF-8: the log name, else the
    // logged-on user; empty when there is neither.
    std::string UserName() const;
    // This computer's name as the libraries see it, in UTF-8 (empty when none can be had).
    std::string MachineName() const;
    // The application folder: absolute, in UTF-8, without a final slash.
    const std::string& AppPath() const { return m_appPath; }
    // The database address that was opened, as it may be shown: without its password.
    const std::string& Database() const { return m_database; }
    // How many questions were answered No.
    int Refusals() const { return m_boxes.Refusals(); }
    // The libraries' message boxes, for a step that holds its messages back.
    MessageBoxes& Boxes() { return m_boxes; }

private:
    void LogOn(const Settings& settings);
    void SetMachine(const Settings& settings);
    void OpenDatabase(const std::string& address);

    std::string m_appPath;
    CString m_logName;
    std::string m_user;  // the logged-on user, UTF-8, or empty
    std::string m_database;
    MessageBoxes m_boxes;
    TerminalProgress m_progress;
};

}  // namespace qzsettings
