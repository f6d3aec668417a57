// Invocation: a command's operands and options, converted to GBK for the libraries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Settings.h"
#include "fw/CString.h"

namespace qzsettings {

struct CommandLine;

struct Invocation {
    std::vector<CString> operands;
    Settings settings;
    CString remark;  // --remark in GBK, or the empty text
    CString to;      // --to in GBK, or the empty text
};

// Converts the operands and the text options the libraries take of `line`, and runs its
// command's own check. Throws StartError for text that GBK cannot hold and for
// combinations the command refuses.
Invocation MakeInvocation(const CommandLine& line);

}  // namespace qzsettings
