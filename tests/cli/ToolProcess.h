// Runs the built qzsettings as a child process, as a user or a script would, and collects
// what it printed and its exit status.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ToolResult {
    int status = -1;  // the exit status; -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The path of the built tool: $QZ_TEST_BIN_DIR/qzsettings.
std::string ToolPath();

// The environment of the test process without any QZ_ variable, with `variables` added.
std::vector<std::string> ToolEnvironment(const std::map<std::string, std::string>& variables);

// Runs `program` with `args` and `environment`, feeding `input` to its standard input
// (a pipe, so the tool sees no terminal), and waits for it.
ToolResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& input = "");

// Runs `program` on a new pseudo terminal (standard input, output and error all on it),
// types `typed` into it, and returns everything the terminal showed as `out`.
ToolResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& typed);
