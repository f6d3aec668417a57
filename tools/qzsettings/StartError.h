// StartError: a command that cannot start, because the command line is wrong or the
// database cannot be opened. main() prints its text as one line and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

class StartError : public std::runtime_error {
public:
    explicit StartError(const std::string& message) : std::runtime_error(message) {}
};
