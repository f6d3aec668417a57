#include "qzcore/TerminalText.h"

#include <cstdio>

namespace qzcore {

namespace {

// The escape of a C0 control or DEL.
std::string escapeOfByte(unsigned char byte)
{
    if (byte == '\n') return "\\n";
    if (byte == '\r') return "\\r";
    if (byte == '\t') return "\\t";
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    return escape;
}

// True when the bytes at `at` encode a C1 control: 0xC2 followed by 0x80 to 0x9F.
bool isC1Control(std::string_view utf8, std::size_t at)
{
    return static_cast<unsigned char>(utf8[at]) == 0xC2 && at + 1 < utf8.size() &&
           static_cast<unsigned char>(utf8[at + 1]) <= 0x9F && static_cast<unsigned char>(utf8[at + 1]) >= 0x80;
}

}  // namespace

std::string EscapeControls(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (isC1Control(utf8, at)) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(utf8[++at]));
            text += escape;
        } else if (byte < 0x20 || byte == 0x7F) {
            text += escapeOfByte(byte);
        } else {
            text += utf8[at];
        }
    }
    return text;
}

}  // namespace qzcore
