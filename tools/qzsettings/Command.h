// The commands of qzsettings. One table gives each command's name, operands, options, help
// and the function that runs it; the parser and the help are both built from it.
#pragma once

#include <vector>

#include "Options.h"

namespace qzsettings {

struct Invocation;
class Session;

struct Command {
    const char* name;
    const char* usage;                  // the synopsis after "qzsettings [OPTIONS] "
    std::vector<const char*> operands;  // the operands' names, in order
    int required;                       // how many of them must be given
    std::vector<Field> options;         // the command's own options, by the field they fill
    const char* summary;                // one line for --help
    const char* details;                // paragraphs for COMMAND --help
    const char* examples;               // one command line a line
    // Refuses, by throwing StartError, a combination of operands and options that the command
    // cannot take; null when the operand count is all there is to check.
    void (*check)(const Invocation& invocation);
    // Runs the command and returns the exit status: 0 when the operation's result is 1,
    // 1 when it is 0.
    int (*run)(const Invocation& invocation, Session& session);
};

const std::vector<Command>& Commands();

}  // namespace qzsettings
