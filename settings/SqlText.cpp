/*
 * Fills statement templates. Each "%s" takes the next value, which must be sendable, with its
 * apostrophes doubled. "%%" gives one "%". Any other byte is copied as it is.
 */
#include "settings/SqlText.h"

#include <string_view>

#include "fw/Gbk.h"

namespace qzsettings {

namespace {

void appendQuoted(const CString& value, CString& out)
{
    for (int i = 0; i < value.GetLength(); ++i) {
        char ch = value.GetAt(i);
        // GBK trail bytes never fall on an apostrophe, so a byte-wise scan is exact.
        if (ch == '\'') out += '\'';
        out += ch;
    }
}

}  // namespace

bool IsSendableValue(const CString& value)
{
    std::string_view bytes(value.c_str(), static_cast<std::size_t>(value.GetLength()));
    return bytes.find('\0') == std::string_view::npos && IsValidGbk(bytes);
}

bool FormatStatement(const char* templ, std::initializer_list<CString> values, CString& statement)
{
    CString out;
    auto next = values.begin();
    for (const char* p = templ; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            if (next == values.end() || !IsSendableValue(*next)) return false;
            appendQuoted(*next++, out);
            ++p;
        } else {
            out += *p;
        }
    }
    // Extra values are refused as missing ones are. For example, two values for a template with
    // one "%s" return false, and `statement` is only set on success.
    if (next != values.end()) return false;
    statement = out;
    return true;
}

}  // namespace qzsettings
