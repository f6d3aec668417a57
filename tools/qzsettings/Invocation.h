// Invocation: a command's operands and options, converted to GBK for the libraries.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fw/CString.h"

struct CommandLine;

struct Invocation {
    std::vector<CString> operands;
    std::map<std::string, CString> options;  // the command's own options that were given;
                                             // a flag maps to the empty text

    bool Has(const char* flag) const { return options.count(flag) != 0; }
    // The option's value, or the empty text when it was not given.
    CString Value(const char* flag) const;
};

// Converts the operands and options of `line` and runs its command's own check. Throws
// StartError for text that GBK cannot hold and for combinations the command refuses.
Invocation MakeInvocation(const CommandLine& line);
