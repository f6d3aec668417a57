#include "Invocation.h"

#include "Command.h"
#include "CommandLine.h"
#include "Text.h"

namespace qzsettings {

namespace {

// `value` in GBK, or the empty text when it was not given.
CString GbkOf(const char* what, const std::optional<std::string>& value)
{
    return value ? ToGbk(what, *value) : CString();
}

}  // namespace

Invocation MakeInvocation(const CommandLine& line)
{
    Invocation invocation;
    for (size_t i = 0; i < line.operands.size(); ++i)
        invocation.operands.push_back(ToGbk(line.command->operands[i], line.operands[i]));
    invocation.settings = line.settings;
    invocation.remark = GbkOf("--remark", line.settings.remark);
    invocation.to = GbkOf("--to", line.settings.to);
    if (line.command->check) line.command->check(invocation);
    return invocation;
}

}  // namespace qzsettings
