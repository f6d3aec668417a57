/*
 * Holds the two option tables and the lookups on them: the global options every command takes, and
 * the options only some commands take. OptionOf finds a field's row in either table, Fill writes a
 * parsed value into the Settings member that row points to, and FillFromEnvironment then fills the
 * text fields still unset. FillFromEnvironment has to run after the command line has been filled,
 * because it skips any field that already holds a value.
 */
#include "Options.h"

#include <cstdlib>
#include <stdexcept>

namespace qzsettings {

namespace {

// The options that only some commands take; the command table names them by field.
const std::vector<Option>& CommandOptions()
{
    // Built once, on the first call, and never freed, so returned references and pointers stay
    // valid for the whole run. These rows name no environment variable and no excluded option.
    static const std::vector<Option> options{
        {"--remark", "TEXT", nullptr, nullptr, "a note stored with a new file (an overwrite keeps the old note)",
         &Settings::remark},
        {"--to", "LOCAL_FILE", nullptr, nullptr, "write the stored file to LOCAL_FILE instead of its place",
         &Settings::to},
        {"--version", "N", nullptr, nullptr, "the version to make current (see history)", &Settings::version},
        {"--all", nullptr, nullptr, nullptr, "remove every stored file of the user", &Settings::all},
        {"--json", nullptr, nullptr, nullptr, "print a JSON array, one object a line", &Settings::json},
        {"--dry-run", nullptr, nullptr, nullptr, "list what would be uploaded, and upload nothing", &Settings::dryRun},
        {"--per-user-access", nullptr, nullptr, nullptr,
         "bound each role to its own settings (PostgreSQL; run by the tables' owner)", &Settings::perUserAccess},
        {"--admin-role", "NAME", nullptr, nullptr,
         "the role whose members work on every user's settings\ndefault: qz_admin", &Settings::adminRole},
    };
    return options;
}

// Variants compare equal only when they hold the same alternative and the same member pointer, so
// a text field never matches a flag field. Returns the first matching row, or null.
const Option* Find(const std::vector<Option>& options, const Field& field)
{
    for (const Option& option : options)
        if (option.field == field) return &option;
    return nullptr;
}

}  // namespace

const std::vector<Option>& GlobalOptions()
{
    // Two rows name an option they exclude: --no-user excludes --user, and --no excludes --yes.
    static const std::vector<Option> options{
        {"--db", "ADDRESS", "QZ_DB", nullptr,
         "the database: a SQLite file, sqlite:PATH or postgresql://...\n"
         "default: pdm.db in the application folder",
         &Settings::db},
        {"--user", "NAME", "QZ_USER", nullptr, "the user logged on to the client\ndefault: your login name",
         &Settings::user},
        {"--no-user", nullptr, nullptr, "--user", "nobody is logged on to the client", &Settings::noUser},
        {"--machine", "NAME", "QZ_MACHINE", nullptr, "this computer's name\ndefault: the host name",
         &Settings::machine},
        {"--app-path", "DIR", "QZ_APP_PATH", nullptr,
         "the client's application folder\ndefault: the folder that holds qzsettings", &Settings::appPath},
        {"--log-name", "NAME", nullptr, nullptr,
         "the user whose settings the command works on\n"
         "default: the logged-on user (remove needs --log-name)",
         &Settings::logName},
        {"--yes", nullptr, nullptr, nullptr, "answer Yes when asked whether to overwrite a stored file",
         &Settings::yes},
        {"--no", nullptr, nullptr, "--yes",
         "answer No; without --yes or --no the question is asked on a\n"
         "terminal, and answered No when there is none",
         &Settings::no},
        {"--trace-sql", "FILE", "QZ_TRACE_SQL", nullptr, "append every statement sent to the database to FILE",
         &Settings::traceSql},
    };
    return options;
}

const Option& OptionOf(Field field)
{
    // The global table is searched first, so a field that appeared in both tables would get its
    // global row.
    if (const Option* option = Find(GlobalOptions(), field)) return *option;
    if (const Option* option = Find(CommandOptions(), field)) return *option;
    throw std::logic_error("a command names an option that the option table lacks");
}

void Fill(Settings& settings, const Option& option, const std::string& value)
{
    // Any field that is not a text field is a flag field, since the variant has only these two
    // alternatives.
    if (const TextField* text = std::get_if<TextField>(&option.field))
        settings.*(*text) = value;
    else
        settings.*std::get<FlagField>(option.field) = true;
}

void FillFromEnvironment(Settings& settings)
{
    for (const Option& option : GlobalOptions()) {
        const TextField* text = std::get_if<TextField>(&option.field);
        // Skips flags, rows without a variable, and text fields that already hold a value. For
        // example, with --db given and QZ_DB set, the value of --db stays.
        if (!text || !option.variable || settings.*(*text)) continue;
        const char* value = std::getenv(option.variable);
        // A variable that is set but empty counts as unset: QZ_USER="" leaves the user unset.
        if (value && *value) settings.*(*text) = std::string(value);
    }
}

}  // namespace qzsettings
