#include "StartError.h"

#include <cstdio>

namespace qzsettings {

namespace {

// `ch` as it should appear in a one-line message: itself, or an escape for a control character.
std::string Printable(char ch)
{
    switch (ch) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte != 0x7F) return std::string(1, ch);
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    return escape;
}

std::string OneLine(const std::string& message)
{
    std::string line;
    for (char ch : message) line += Printable(ch);
    return line;
}

}  // namespace

StartError::StartError(const std::string& message) : std::runtime_error(OneLine(message)) {}

}  // namespace qzsettings
