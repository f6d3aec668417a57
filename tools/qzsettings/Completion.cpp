/*
 * Writes a bash completion script whose flag and command lists are built from GlobalOptions() and
 * Commands(). The script finds the first command name among the words before the cursor. It then
 * offers the global flags plus that command's own flags for a word starting with "-", the command
 * names while no command has been typed, and file names otherwise. After a flag that takes a
 * value, it completes a file name or nothing.
 */
#include "Completion.h"

#include <string>

#include "Command.h"
#include "Options.h"

namespace qzsettings {

namespace {

std::string globalFlags()
{
    // "--help" is listed first because it is not in GlobalOptions().
    std::string flags = "--help";
    for (const Option& option : GlobalOptions()) flags += std::string(" ") + option.flag;
    return flags;
}

// The flags that take a value, which the word after them completes as a file, or not at all.
std::string valueFlags()
{
    std::string flags;
    for (const Command& command : Commands())
        for (const Field& field : command.options)
            if (OptionOf(field).value) flags += std::string("|") + OptionOf(field).flag;
    for (const Option& option : GlobalOptions())
        if (option.value) flags += std::string("|") + option.flag;
    // Drops the leading "|", leaving a bash case pattern such as "--remark|--to|--db".
    return flags.substr(1);
}

}  // namespace

void WriteCompletion(std::ostream& out)
{
    out << "# bash completion for qzsettings, made from its own tables\n"
        << "_qzsettings()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= word\n"
        << "    case $prev in\n"
        << "        --db|--trace-sql|--app-path|--to) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
        << "        " << valueFlags() << ") COMPREPLY=(); return ;;\n"
        << "    esac\n"
        << "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        << "        case $word in\n";
    std::string names;
    for (const Command& command : Commands()) names += std::string(names.empty() ? "" : "|") + command.name;
    out << "            " << names << ") command=$word; break ;;\n"
        << "        esac\n    done\n"
        << "    local flags=\"" << globalFlags() << "\"\n"
        << "    case $command in\n";
    for (const Command& command : Commands()) {
        std::string own;
        for (const Field& field : command.options) own += std::string(" ") + OptionOf(field).flag;
        // A command with no options of its own gets no arm and keeps only the global flags.
        if (!own.empty()) out << "        " << command.name << ") flags+=\"" << own << "\" ;;\n";
    }
    std::string all;
    for (const Command& command : Commands()) all += std::string(all.empty() ? "" : " ") + command.name;
    out << "    esac\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"$flags\" -- \"$cur\"))\n"
        << "    elif [[ -z $command ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"" << all << "\" -- \"$cur\"))\n"
        << "    else\n"
        << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "    fi\n}\n"
        << "complete -F _qzsettings qzsettings\n";
}

}  // namespace qzsettings
