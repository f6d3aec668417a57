/*
 * Builds the one table of global options that the parser and the help both read: each entry gives
 * the flag, the value's name or null for a bare flag, its environment variable or null, an option
 * it excludes or null, and help whose line break starts a continuation line.
 */
#include "GlobalOptions.h"

const std::vector<GlobalOption>& GlobalOptions()
{
    // Built once, on the first call; every later call returns the same vector.
    static const std::vector<GlobalOption> options{
        {"--db", "ADDRESS", "QZ_DB", nullptr,
         "the database: a SQLite file, sqlite:PATH or postgresql://...\n"
         "default: pdm.db in the application folder"},
        {"--user", "NAME", "QZ_USER", nullptr, "the user logged on to the client\ndefault: your login name"},
        {"--no-user", nullptr, nullptr, "--user", "nobody is logged on to the client"},
        {"--machine", "NAME", "QZ_MACHINE", nullptr, "this computer's name\ndefault: the host name"},
        {"--app-path", "DIR", "QZ_APP_PATH", nullptr,
         "the client's application folder\ndefault: the folder that holds qzsettings"},
        {"--log-name", "NAME", nullptr, nullptr,
         "the user whose settings the command works on\n"
         "default: the logged-on user (remove needs --log-name)"},
        {"--yes", nullptr, nullptr, nullptr, "answer Yes when asked whether to overwrite a stored file"},
        {"--no", nullptr, nullptr, "--yes",
         "answer No; without --yes or --no the question is asked on a\n"
         "terminal, and answered No when there is none"},
        {"--trace-sql", "FILE", "QZ_TRACE_SQL", nullptr, "append every statement sent to the database to FILE"},
    };
    return options;
}
