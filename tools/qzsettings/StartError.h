// StartError: a command that cannot start, because the command line is wrong or the
// database cannot be opened. main() prints its text as one line and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace qzsettings {

class StartError : public std::runtime_error {
public:
    // Control characters in `message` (a typed word may hold a line break) are written as
    // escapes such as \n, so that the message stays one line.
    explicit StartError(const std::string& message);
};

}  // namespace qzsettings
