// The options every command takes, before or after the command's name. The parser and the
// help are both built from this one table.
#pragma once

#include <vector>

struct GlobalOption {
    const char* flag;      // "--db"
    const char* value;     // the value's name in the help ("ADDRESS"), or null for a flag
    const char* variable;  // the environment variable that stands in when the option is
                           // absent, or null
    const char* excludes;  // an option that may not be given together with this one, or null
    const char* help;      // for --help; a line break starts a continuation line
};

const std::vector<GlobalOption>& GlobalOptions();
