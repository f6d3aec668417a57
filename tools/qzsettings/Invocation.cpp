#include "Invocation.h"

#include "Command.h"
#include "CommandLine.h"
#include "Text.h"

CString Invocation::Value(const char* flag) const
{
    auto found = options.find(flag);
    return found == options.end() ? CString() : found->second;
}

Invocation MakeInvocation(const CommandLine& line)
{
    Invocation invocation;
    for (size_t i = 0; i < line.operands.size(); ++i)
        invocation.operands.push_back(ToGbk(line.command->operands[i], line.operands[i]));
    for (const CommandOption& option : line.command->options) {
        auto given = line.options.find(option.flag);
        if (given != line.options.end()) invocation.options[option.flag] = ToGbk(option.flag, given->second);
    }
    if (line.command->check) line.command->check(invocation);
    return invocation;
}
