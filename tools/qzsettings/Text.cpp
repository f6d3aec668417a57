#include "Text.h"

#include <cstdio>

#include "StartError.h"
#include "fw/Gbk.h"
#include "qzcore/TerminalText.h"

namespace qzsettings {

namespace {

// Decodes the UTF-8 sequence starting at `text[pos]`, advancing `pos`. Invalid bytes count
// as one narrow character each.
char32_t NextCodePoint(std::string_view text, size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
    for (; extra > 0 && pos < text.size(); --extra)
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    return code;
}

// True for the code points that terminals show two columns wide: Hangul Jamo, the CJK
// blocks, Hangul syllables, compatibility ideographs and the full-width forms.
bool IsWide(char32_t code)
{
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

}  // namespace

CString ToGbk(std::string_view what, std::string_view utf8)
{
    CString gbk;
    if (!Utf8ToGbk(utf8, gbk))
        throw StartError(std::string(what) + " '" + std::string(utf8) +
                         "' cannot be used: it is not valid UTF-8 or holds characters that GBK cannot store");
    return gbk;
}

std::string ToUtf8(const CString& gbk)
{
    std::string utf8;
    if (GbkToUtf8(std::string_view(gbk.c_str(), gbk.GetLength()), utf8)) return utf8;
    utf8.clear();
    for (int i = 0; i < gbk.GetLength(); ++i) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            utf8 += escape;
        }
    }
    return utf8;
}

int DisplayWidth(std::string_view utf8)
{
    int width = 0;
    for (size_t pos = 0; pos < utf8.size();) width += IsWide(NextCodePoint(utf8, pos)) ? 2 : 1;
    return width;
}

std::string Escaped(std::string_view utf8)
{
    return qzcore::EscapeControls(utf8);
}

}  // namespace qzsettings
