#include "ManPage.h"

#include <cctype>
#include <sstream>
#include <string>

#include "Command.h"
#include "ConfigFile.h"
#include "Options.h"

namespace {

// `text` with the characters roff gives a meaning escaped: backslashes and hyphens, and a
// leading dot or quote that would start a request.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The lines of `text` as one filled paragraph (the help wraps its text for a terminal; the
// page lets the reader's terminal wrap it).
void paragraph(std::ostream& out, const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out << escaped(line) << "\n";
}

// Each line of `text` as a line of its own, as command lines must stay.
void verbatim(std::ostream& out, const std::string& text)
{
    out << ".PP\n.nf\n.RS 4\n";
    paragraph(out, text);
    out << ".RE\n.fi\n";
}

std::string synopsis(const Option& option)
{
    std::string text = "\\fB" + escaped(option.flag) + "\\fR";
    if (option.value) text += " \\fI" + escaped(option.value) + "\\fR";
    return text;
}

// An option's help, where a line giving its default stands on a line of its own, as in --help.
void optionEntry(std::ostream& out, const Option& option)
{
    out << ".TP\n" << synopsis(option) << "\n";
    std::string help = option.help;
    if (option.variable) help += "\nenvironment: " + std::string(option.variable);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("default:", 0) == 0 || line.rfind("environment:", 0) == 0) out << ".br\n";
        out << escaped(line) << "\n";
    }
}

void commandEntry(std::ostream& out, const Command& command)
{
    out << ".SS " << escaped(command.name) << "\n.B qzsettings\n[\\fIOPTIONS\\fR]\n"
        << escaped(command.usage) << "\n.PP\n";
    std::string summary = command.summary;
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    paragraph(out, summary + ".");
    out << ".PP\n";
    paragraph(out, command.details);
    for (const Field& field : command.options) optionEntry(out, OptionOf(field));
    verbatim(out, command.examples);
}

void configurationSection(std::ostream& out)
{
    out << ".SH FILES\n.TP\n.I ~/.config/qzsettings.conf\n"
        << "The user's settings (under \\fB$XDG_CONFIG_HOME\\fR when that is set).\n"
        << ".TP\n.I /etc/qzsettings.conf\nThe site's settings.\n.PP\n"
        << "One setting a line, \\fIkey\\fR = \\fIvalue\\fR; lines starting with # are comments. The keys are the "
           "names of these options without their dashes:";
    for (const Option& option : GlobalOptions())
        if (option.value && option.variable) out << " \\fB" << escaped(option.flag + 2) << "\\fR";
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
