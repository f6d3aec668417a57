#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "Command.h"
#include "ConfigFile.h"
#include "Options.h"
#include "StartError.h"

namespace qzsettings {

namespace {

// Each option's parser entry and its row of the option table, by flag.
using OptionMap = std::map<std::string, std::pair<CLI::Option*, const Option*>>;

// What CLI11 fills for one command: its sub-application, its operands and its options.
struct ParsedCommand {
    const Command* command;
    CLI::App* app;
    std::vector<std::string> operands = {};
    OptionMap options = {};
};

void AddOption(CLI::App& app, const Option& option, OptionMap& options)
{
    CLI::Option* entry =
        option.value ? app.add_option(option.flag)->type_name(option.value) : app.add_flag(option.flag);
    options[option.flag] = {entry, &option};
}

std::string HelpHint(const Command* command)
{
    return std::string(" (see 'qzsettings ") + (command ? std::string(command->name) + " " : "") + "--help')";
}

// True when `text` is the name of one of the tool's options, such as "--all".
bool IsOptionName(const std::string& text)
{
    for (const Option& option : GlobalOptions())
        if (text == option.flag) return true;
    for (const Command& command : Commands())
        for (const Field& field : command.options)
            if (text == OptionOf(field).flag) return true;
    return false;
}

// Fills the settings of the options given. An option whose value is another option's name
// ("--db --all") lost its value: the parser would take the next word whatever it is.
void CollectOptions(const OptionMap& options, Settings& settings, const Command* command)
{
    for (const auto& [flag, entry] : options) {
        const auto& [parsed, option] = entry;
        if (parsed->count() == 0) continue;
        std::string value = option->value ? parsed->results().back() : "";
        if (option->value && IsOptionName(value))
            throw StartError(flag + " needs a value, but was followed by the option " + value + HelpHint(command));
        Fill(settings, *option, value);
    }
}

// Checks the operand count against the command's table entry.
void CheckOperands(const Command& command, const std::vector<std::string>& operands)
{
    if (operands.size() < static_cast<size_t>(command.required))
        throw StartError(std::string(command.name) + ": missing " + command.operands[operands.size()] +
                         HelpHint(&command));
    if (operands.size() > command.operands.size())
        throw StartError(std::string(command.name) + ": unexpected argument '" + operands[command.operands.size()] +
                         "'" + HelpHint(&command));
}

// A one-line message for a parse error, naming an unknown command as such.
std::string DescribeError(const CLI::ParseError& error, const CLI::App& app, const Command* command)
{
    if (!command && error.get_exit_code() == static_cast<int>(CLI::ExitCodes::ExtrasError)) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty() && extras.front().rfind("-", 0) != 0)
            return "unknown command '" + extras.front() + "'" + HelpHint(nullptr);
    }
    return error.what() + HelpHint(command);
}

// The parser for the tables of global options and commands.
class Parser {
public:
    Parser();
    // Parses the first `argc` words of `argv`; `rest`, the words after "--", are operands.
    CommandLine Parse(int argc, char** argv, const std::vector<std::string>& rest);

private:
    ParsedCommand* Selected();

    CLI::App m_app{"", "qzsettings"};
    OptionMap m_globals;
    std::vector<ParsedCommand> m_commands;
};

Parser::Parser()
{
    m_app.fallthrough();
    m_app.set_help_flag("-h,--help");
    m_app.require_subcommand(0, 1);
    for (const Option& option : GlobalOptions()) AddOption(m_app, option, m_globals);
    for (const Option& option : GlobalOptions())
        if (option.excludes) m_globals[option.flag].first->excludes(m_globals[option.excludes].first);

    // CLI11 keeps pointers to each command's operand vector: the entries must not move.
    m_commands.reserve(Commands().size());
    for (const Command& command : Commands()) {
        ParsedCommand& entry = m_commands.emplace_back(ParsedCommand{&command, m_app.add_subcommand(command.name)});
        entry.app->add_option("operands", entry.operands);
        for (const Field& field : command.options) AddOption(*entry.app, OptionOf(field), entry.options);
    }
}

ParsedCommand* Parser::Selected()
{
    for (ParsedCommand& entry : m_commands)
        if (entry.app->parsed()) return &entry;
    return nullptr;
}

CommandLine Parser::Parse(int argc, char** argv, const std::vector<std::string>& rest)
{
    CommandLine line;
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        line.help = true;
        line.command = Selected() ? Selected()->command : nullptr;
        return line;
    } catch (const CLI::ParseError& error) {
        throw StartError(DescribeError(error, m_app, Selected() ? Selected()->command : nullptr));
    }
    ParsedCommand* entry = Selected();
    if (!entry) throw StartError("no command given" + HelpHint(nullptr));
    entry->operands.insert(entry->operands.end(), rest.begin(), rest.end());
    CheckOperands(*entry->command, entry->operands);
    line.command = entry->command;
    line.operands = entry->operands;
    CollectOptions(m_globals, line.settings, entry->command);
    CollectOptions(entry->options, line.settings, entry->command);
    FillFromEnvironment(line.settings);
    for (const std::string& path : ConfigFiles()) FillFromConfigFile(line.settings, path);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    // "--" ends the options: every word after it is an operand, even one that starts with '-'.
    int end = 1;
    while (end < argc && std::string(argv[end]) != "--") ++end;
    const std::vector<std::string> rest(argv + std::min(end + 1, argc), argv + argc);
    return Parser().Parse(end, argv, rest);
}

}  // namespace qzsettings
