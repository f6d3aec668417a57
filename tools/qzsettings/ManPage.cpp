/*
 * Builds the qzsettings(1) page in roff from the global option table, the command table and the
 * configuration file rules. WriteManPage writes the fixed header sections, then one tagged entry
 * per global option, then one subsection per command with its own options and examples, and
 * finally FILES and EXIT STATUS. Text taken from the tables passes through RoffEscaped before it
 * reaches the page.
 */
#include "ManPage.h"

#include <sstream>
#include <string>

#include "Command.h"
#include "ConfigFile.h"
#include "Options.h"
#include "qzcore/Roff.h"

namespace qzsettings {

namespace {

using qzcore::RoffEscaped;
using qzcore::RoffParagraph;
using qzcore::RoffVerbatim;

// The flag in bold and, when the option takes one, its value name in italics, as in "\fB--user\fR
// \fINAME\fR".
std::string synopsis(const Option& option)
{
    std::string text = "\\fB" + RoffEscaped(option.flag) + "\\fR";
    if (option.value) text += " \\fI" + RoffEscaped(option.value) + "\\fR";
    return text;
}

// An option's help, where a line giving its default stands on a line of its own, as in --help.
void optionEntry(std::ostream& out, const Option& option)
{
    out << ".TP\n" << synopsis(option) << "\n";
    // The environment variable, when the option has one, is appended as an extra line so that it
    // gets the same line break below.
    std::string help = option.help;
    if (option.variable) help += "\nenvironment: " + std::string(option.variable);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Roff fills lines into one paragraph, so .br forces each default or environment line onto
        // a line of its own.
        if (line.rfind("default:", 0) == 0 || line.rfind("environment:", 0) == 0) out << ".br\n";
        out << RoffEscaped(line) << "\n";
    }
}

void commandEntry(std::ostream& out, const Command& command)
{
    out << ".SS " << RoffEscaped(command.name) << "\n.B qzsettings\n[\\fIOPTIONS\\fR]\n"
        << RoffEscaped(command.usage) << "\n.PP\n";
    RoffParagraph(out, qzcore::RoffSentence(command.summary));
    out << ".PP\n";
    RoffParagraph(out, command.details);
    // Each field of the command maps through OptionOf to an option, written the same way as in the
    // global list.
    for (const Field& field : command.options) optionEntry(out, OptionOf(field));
    RoffVerbatim(out, command.examples);
}

void configurationSection(std::ostream& out)
{
    out << ".SH FILES\n.TP\n.I ~/.config/qzsettings.conf\n"
        << "The user's settings (under \\fB$XDG_CONFIG_HOME\\fR when that is set).\n"
        << ".TP\n.I /etc/qzsettings.conf\nThe site's settings.\n.PP\n"
        << "One setting a line, \\fIkey\\fR = \\fIvalue\\fR; lines starting with # are comments. The keys are the "
           "names of these options without their dashes:";
    for (const Option& option : GlobalOptions())
        if (option.value && option.variable) out << " \\fB" << RoffEscaped(option.flag + 2) << "\\fR";
    out << ". An option wins over its environment variable, which wins over the user's file, which wins over the "
           "site's. A key that is not known is an error naming the file and line. \\fBQZ_CONFIG\\fR names one "
           "file to read instead of both (empty: none).\n";
}

}  // namespace

void WriteManPage(std::ostream& out)
{
    out << ".TH QZSETTINGS 1 \"\" \"QZUserSettings\" \"User Commands\"\n"
        << ".SH NAME\nqzsettings \\- keep each user's configuration files in the PDM database\n"
        << ".SH SYNOPSIS\n.B qzsettings\n[\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR]\n"
        << ".SH DESCRIPTION\n"
        << "Keeps each user's configuration files in the PDM database, so that the user finds the same settings "
           "on every computer: uploads, full and single-file downloads, each computer's marks, the load check, "
           "removal, earlier versions, and what a log-on (\\fBsync\\fR) and a log-off (\\fBpush\\fR) run.\n"
        << ".SH OPTIONS\nOptions go before or after the command, and \\fB\\-\\-\\fR ends them.\n";
    for (const Option& option : GlobalOptions()) optionEntry(out, option);
    out << ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nShow the help; \\fICOMMAND\\fR \\fB\\-\\-help\\fR shows the "
           "command's help.\n.SH COMMANDS\n";
    for (const Command& command : Commands()) commandEntry(out, command);
    configurationSection(out);
    out << ".SH EXIT STATUS\n.TP\n0\nDone (check: loaded).\n.TP\n1\nNot done (check: not loaded), or a database "
           "that cannot answer.\n.TP\n2\nA usage error, or a database that cannot be opened.\n";
}

}  // namespace qzsettings
