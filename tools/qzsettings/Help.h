// The help texts, built from the tables of global options and commands.
#pragma once

namespace qzsettings {

struct Command;

// Prints the help of `command` to standard output, or the tool's help when it is null.
void PrintHelp(const Command* command);

}  // namespace qzsettings
