// qztree: shows a product structure as the extended tree control paints it, for people who
// want to see a structure and for scripts that publish its picture.
//
// Exit status: 0 done, 1 a structure or picture that failed (the reason on standard error,
// with the line), 2 a command line the tool cannot take.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Command.h"
#include "PictureError.h"
#include "StructureFile.h"
#include "qzcore/TerminalText.h"

namespace qztree {

namespace {

void printOverview()
{
    std::printf("qztree: show a product structure as a tree\n\nusage: qztree COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& command : Commands()) std::printf("  %-8s %s\n", command.name, command.summary);
    std::printf("\nqztree COMMAND --help gives a command's details and examples.\n");
}

void printCommandHelp(const Command& command)
{
    std::printf("usage: qztree %s\n\n%s\n\noptions:\n", command.usage, command.details);
    for (const CommandOption& option : command.options)
        std::printf("  %s %-12s %s\n", option.flag, option.value, option.help);
    std::printf("\nexamples:\n");
    std::string examples = command.examples;
    for (std::size_t at = 0; at < examples.size();) {
        std::size_t end = examples.find('\n', at);
        if (end == std::string::npos) end = examples.size();
        std::printf("  %s\n", examples.substr(at, end - at).c_str());
        at = end + 1;
    }
}

const Command& findCommand(const std::string& name)
{
    for (const Command& command : Commands())
        if (name == command.name) return command;
    throw UsageError("unknown command '" + name + "' (qztree --help lists them)");
}

const CommandOption* findOption(const Command& command, const std::string& flag)
{
    for (const CommandOption& option : command.options)
        if (flag == option.flag) return &option;
    return nullptr;
}

// The operand and options after the command's name; true in `help` for --help.
Arguments parseArguments(const Command& command, int argc, char** argv, bool& help)
{
    Arguments arguments;
    bool operandGiven = false;
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--help") {
            help = true;
            return arguments;
        }
        if (word.rfind("--", 0) == 0) {
            if (findOption(command, word) == nullptr)
                throw UsageError(std::string(command.name) + " has no option " + word);
            if (i + 1 >= argc) throw UsageError(word + " needs a value");
            arguments.values[word] = argv[++i];
        } else if (!operandGiven) {
            arguments.structure = word;
            operandGiven = true;
        } else {
            throw UsageError("one STRUCTURE.csv only, '" + word + "' is one too many");
        }
    }
    if (!operandGiven) throw UsageError(std::string(command.name) + " needs STRUCTURE.csv");
    for (const CommandOption& option : command.options)
        if (option.required && arguments.values.count(option.flag) == 0)
            throw UsageError(std::string(command.name) + " needs " + option.flag + " " + option.value);
    return arguments;
}

int runCommand(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        printOverview();
        return argc < 2 ? 2 : 0;
    }
    const Command& command = findCommand(argv[1]);
    bool help = false;
    Arguments arguments = parseArguments(command, argc, argv, help);
    if (help) {
        printCommandHelp(command);
        return 0;
    }
    return command.run(arguments);
}

// Tells the error on standard error, its text escaped (it may quote names and paths);
// answers the exit status.
int reported(const std::exception& error, const char* lead, int status)
{
    std::fprintf(stderr, "qztree: %s%s\n", lead, qzcore::EscapeControls(error.what()).c_str());
    return status;
}

}  // namespace

}  // namespace qztree

int main(int argc, char** argv)
{
    using namespace qztree;
    try {
        return runCommand(argc, argv);
    } catch (const UsageError& error) {
        return reported(error, "", 2);
    } catch (const StructureError& error) {
        return reported(error, "", 1);
    } catch (const PictureError& error) {
        return reported(error, "", 1);
    } catch (const std::exception& error) {
        return reported(error, "failed: ", 1);
    }
}
