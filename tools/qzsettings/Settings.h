// Settings: everything the command line and the environment tell one run of qzsettings,
// filled once by the parser, before anything runs. Commands and the session read fields, so
// a misspelt option cannot read as "not given": it does not compile.
#pragma once

#include <optional>
#include <string>

namespace qzsettings {

struct Settings {
    // The options of every command, in UTF-8 as given; an unset text option is nothing.
    std::optional<std::string> db;        // --db, else QZ_DB
    std::optional<std::string> user;      // --user, else QZ_USER
    bool noUser = false;                  // --no-user
    std::optional<std::string> machine;   // --machine, else QZ_MACHINE
    std::optional<std::string> appPath;   // --app-path, else QZ_APP_PATH
    std::optional<std::string> logName;   // --log-name
    bool yes = false;                     // --yes
    bool no = false;                      // --no
    std::optional<std::string> traceSql;  // --trace-sql, else QZ_TRACE_SQL

    // The options that only some commands take.
    std::optional<std::string> remark;     // upload --remark
    std::optional<std::string> to;         // download --to
    std::optional<std::string> version;    // restore --version
    bool all = false;                      // remove --all
    bool json = false;                     // list, status, history --json
    bool dryRun = false;                   // push --dry-run
    bool perUserAccess = false;            // init --per-user-access
    std::optional<std::string> adminRole;  // init --admin-role
};

}  // namespace qzsettings
