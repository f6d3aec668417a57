// The command line of qzsettings, parsed against the tables of global options and commands.
#pragma once

#include <string>
#include <vector>

#include "Settings.h"

namespace qzsettings {

struct Command;

struct CommandLine {
    const Command* command = nullptr;   // null only when help for the tool itself was asked for
    bool help = false;                  // --help was given: print help and do nothing else
    std::vector<std::string> operands;  // the command's operands, UTF-8 as typed
    // Every option given, global or the command's, and the environment variables that stand
    // in for global options that were not given.
    Settings settings;
};

// Parses argv. Global options may stand before or after the command; "--" ends the options,
// and every word after it is an operand. Throws StartError with
// a one-line message for anything it cannot take: no command, an unknown command or option,
// a missing value, too few or too many operands, options that exclude each other.
CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace qzsettings
