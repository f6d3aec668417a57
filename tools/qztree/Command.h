// The commands of qztree. One table gives each command's name, synopsis, options, help and
// the function that runs it; the parser and the help are both built from it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qztree {

// A command line the tool cannot take: exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the command line gave a command: its one operand and its options' values.
struct Arguments {
    std::string structure;                      // STRUCTURE.csv
    std::map<std::string, std::string> values;  // "--out" -> "tree.png"
};

struct CommandOption {
    const char* flag;   // "--out"
    const char* value;  // the value's name in the help
    bool required;
    const char* help;
};

struct Command {
    const char* name;
    const char* usage;  // the synopsis after "qztree "
    std::vector<CommandOption> options;
    const char* summary;   // one line for --help
    const char* details;   // paragraphs for COMMAND --help
    const char* examples;  // one command line a line
    // Runs the command; its exit status (0 done, 1 failed). Throws UsageError for option
    // values it cannot take.
    int (*run)(const Arguments& arguments);
};

const std::vector<Command>& Commands();

}  // namespace qztree
