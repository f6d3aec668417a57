/*
 * Writes the qztree(1) manual page in roff: a fixed header, name, synopsis and description, then
 * one subsection for each entry of Commands() as commandEntry builds it, then the exit statuses.
 * commandEntry gives a command's name and usage, its summary as a sentence, its details, one
 * tagged paragraph for each option, and its examples verbatim. Text from the command table goes
 * through RoffEscaped or the RoffParagraph and RoffVerbatim helpers rather than straight into the
 * page.
 */
#include "ManPage.h"

#include "Command.h"
#include "qzcore/Roff.h"

namespace qztree {

namespace {

using qzcore::RoffEscaped;

void commandEntry(std::ostream& out, const Command& command)
{
    out << ".SS " << RoffEscaped(command.name) << "\n.B qztree\n" << RoffEscaped(command.usage) << "\n.PP\n";
    qzcore::RoffParagraph(out, qzcore::RoffSentence(command.summary));
    out << ".PP\n";
    qzcore::RoffParagraph(out, command.details);
    for (const CommandOption& option : command.options) {
        // A .TP paragraph takes its next line as the tag: the flag in bold and its value in
        // italics, with the option's help as the indented body below.
        out << ".TP\n\\fB" << RoffEscaped(option.flag) << "\\fR \\fI" << RoffEscaped(option.value) << "\\fR\n";
        // The help is a plain string here, and " (required)" is added only for options marked
        // required.
        qzcore::RoffParagraph(out, std::string(option.help) + (option.required ? " (required)" : ""));
    }
    qzcore::RoffVerbatim(out, command.examples);
}

}  // namespace

void WriteManPage(std::ostream& out)
{
    out << ".TH QZTREE 1 \"\" \"QZUserSettings\" \"User Commands\"\n"
        << ".SH NAME\nqztree \\- show a product structure as a tree\n"
        << ".SH SYNOPSIS\n.B qztree\n\\fICOMMAND\\fR [\\fIARGS\\fR]\n"
        << ".SH DESCRIPTION\nReads a product structure from a CSV file and shows it as the extended tree "
           "control draws it: painted into a PNG picture, printed as an indented tree, or opened in a window on "
           "the display. \\fICOMMAND\\fR \\fB\\-\\-help\\fR gives a command's details and examples.\n"
        << ".SH COMMANDS\n";
    // Commands come in the table's order, so the page lists them as --help does.
    for (const Command& command : Commands()) commandEntry(out, command);
    out << ".SH EXIT STATUS\n.TP\n0\nDone.\n.TP\n1\nThe structure could not be read or the picture not "
           "written.\n.TP\n2\nA usage error, or no display for view.\n.SH SEE ALSO\n.BR qzsettings (1)\n";
}

}  // namespace qztree
