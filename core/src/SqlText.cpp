/*
 * FormatStatement scans the template once, byte by byte, checking each value just before placing
 * it. QuotedLiteral and FormatStatement share one apostrophe-doubling helper.
 */
#include "qzcore/SqlText.h"

#include <string_view>

#include "fw/Gbk.h"

namespace qzcore {

namespace {

// `value` with each apostrophe doubled. Neither GBK nor UTF-8 has an apostrophe byte inside a
// character, so a byte-wise scan is exact.
std::string withDoubledApostrophes(std::string_view value)
{
    std::string doubled;
    for (char ch : value) {
        if (ch == '\'') doubled += '\'';
        doubled += ch;
    }
    return doubled;
}

std::string_view viewOf(const CString& value)
{
    // The view's length comes from GetLength, not from the terminator, so an embedded zero byte
    // stays visible and IsSendableValue can refuse it.
    return std::string_view(value.c_str(), static_cast<std::size_t>(value.GetLength()));
}

}  // namespace

std::string QuotedLiteral(std::string_view value)
{
    return "'" + withDoubledApostrophes(value) + "'";
}

bool IsSendableValue(const CString& value)
{
    std::string_view bytes = viewOf(value);
    return bytes.find('\0') == std::string_view::npos && IsValidGbk(bytes);
}

bool FormatStatement(const char* templ, std::initializer_list<CString> values, CString& statement)
{
    CString out;
    auto next = values.begin();
    for (const char* p = templ; *p != '\0'; ++p) {
        // A "%" followed by any other byte, or by the terminator, is copied as a plain byte.
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            if (next == values.end() || !IsSendableValue(*next)) return false;
            out += withDoubledApostrophes(viewOf(*next++)).c_str();
            ++p;
        } else {
            out += *p;
        }
    }
    // Values left over mean the template had too few "%s", so two values for one "%s" fail.
    // statement is assigned only after every check passed.
    if (next != values.end()) return false;
    statement = out;
    return true;
}

}  // namespace qzcore
