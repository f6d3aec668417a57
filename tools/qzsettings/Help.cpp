/*
 * Prints help to standard output. The tool's help lists the command table's names and summaries,
 * then the global options, each with its environment variable, then the exit statuses and
 * examples. A command's help shows its usage, its summary as a sentence, its details, its own
 * options found through OptionOf, and its examples. Both kinds pass name-and-help pairs through
 * PrintColumns, which lines up every help line, continuation lines included.
 */
#include "Help.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "Command.h"
#include "Options.h"

namespace qzsettings {

namespace {

// Prints the lines of `text`, each indented by two blanks.
void PrintIndented(const char* text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) std::printf("  %s\n", line.c_str());
}

// A value name follows its flag after one blank, as in "--db ADDRESS"; a null value leaves the
// flag alone, as in "--yes".
std::string Synopsis(const char* flag, const char* value)
{
    return value ? std::string(flag) + " " + value : flag;
}

// Prints rows of a name and its help, the help (and its continuation lines) lined up in one
// column.
void PrintColumns(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // The column width is the longest name in this one table. For names "--db ADDRESS" (12) and
    // "--yes" (5), the width is 12, so "--yes" is padded by 7 blanks before the two-blank gap.
    // Continuation lines print an empty name padded to the same width.
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const auto& [name, help] : rows) {
        std::istringstream lines(help);
        std::string line;
        for (bool first = true; std::getline(lines, line); first = false)
            std::printf("  %-*s  %s\n", static_cast<int>(width), first ? name.c_str() : "", line.c_str());
    }
}

void PrintToolHelp()
{
    std::printf(
        "usage: qzsettings [OPTIONS] COMMAND [ARGS]\n\n"
        "Keeps each user's configuration files in the PDM database, so that the user finds the\n"
        "same settings on every computer.\n\ncommands:\n");
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Command& command : Commands()) rows.emplace_back(command.name, command.summary);
    PrintColumns(rows);

    std::printf(
        "\noptions, before or after the command (an option wins over its variable, which wins over\n"
        "~/.config/qzsettings.conf, which wins over /etc/qzsettings.conf: see man qzsettings):\n");
    rows.clear();
    for (const Option& option : GlobalOptions()) {
        std::string help = option.help;
        // The variable goes at the end of the first help line, before its first line break, so a
        // "default:" line stays a continuation. For example, "this computer's name\ndefault: the
        // host name" becomes "this computer's name [QZ_MACHINE]" with the default on the next
        // line.
        if (option.variable)
            help.insert(help.find('\n') == std::string::npos ? help.size() : help.find('\n'),
                        std::string(" [") + option.variable + "]");
        rows.emplace_back(Synopsis(option.flag, option.value), help);
    }
    rows.emplace_back("-h, --help", "show this help; COMMAND --help shows the command's help");
    PrintColumns(rows);

    std::printf(
        "\nexit status: 0 done (check: loaded), 1 not done (check: not loaded),\n"
        "             2 usage error or a database that cannot be opened\n\nexamples:\n");
    PrintIndented(
        "qzsettings --db pdm.db --machine alpha --user bob upload bob.ini 'Settings\\bob\\bob.ini'\n"
        "qzsettings --db pdm.db --machine beta --user bob sync\n"
        "QZ_DB=postgresql://pdm@dbhost/pdm qzsettings --log-name bob list --json");
}

void PrintCommandHelp(const Command& command)
{
    std::string summary = command.summary;
    // The summary's first letter is raised and a period added, so the summary reads as a sentence.
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::printf("usage: qzsettings [OPTIONS] %s\n\n%s.\n\n", command.usage, summary.c_str());
    std::printf("%s\n", command.details);
    if (!command.options.empty()) {
        std::printf("\noptions of %s:\n", command.name);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const Field& field : command.options) {
            const Option& option = OptionOf(field);
            rows.emplace_back(Synopsis(option.flag, option.value), option.help);
        }
        PrintColumns(rows);
    }
    std::printf("\nexamples:\n");
    PrintIndented(command.examples);
    std::printf("\nThe options of every command (--db, --user, --log-name, ...): qzsettings --help\n");
}

}  // namespace

void PrintHelp(const Command* command)
{
    if (command)
        PrintCommandHelp(*command);
    else
        PrintToolHelp();
}

}  // namespace qzsettings
