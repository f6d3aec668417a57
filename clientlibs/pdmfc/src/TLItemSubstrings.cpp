// The framework library's members of CTLItem: construction and the sub-string format.
#include <string>
#include <vector>

#include "pdmfc/TLItem.h"

namespace {

constexpr char kSeparator = '\t';
constexpr char kEscape = '\x1B';

// Splits at unescaped tabs. ESC then 't' gives a tab, and ESC then any other character gives an
// ESC, with that character consumed. A lone ESC at the end is kept. An empty item gives one empty
// part.
std::vector<std::string> Split(const CString& item)
{
    std::vector<std::string> parts(1);
    for (int i = 0; i < item.GetLength(); ++i) {
        const char c = item[i];
        if (c == kSeparator) {
            parts.emplace_back();
        } else if (c == kEscape && i + 1 < item.GetLength()) {
            parts.back() += item[++i] == 't' ? kSeparator : kEscape;
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// The inverse of Split: a tab becomes ESC 't' and an ESC becomes ESC ESC. Parts "a<tab>b" and "c"
// join as "a ESC t b<tab>c".
CString Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        if (n > 0) joined += kSeparator;
        for (char c : parts[n]) {
            if (c == kSeparator) {
                joined += {kEscape, 't'};
            } else if (c == kEscape) {
                joined += {kEscape, kEscape};
            } else {
                joined += c;
            }
        }
    }
    return CString(joined.data(), static_cast<int>(joined.size()));
}

}  // namespace

CTLItem::CTLItem() : m_nImage(0), m_bChecked(0), m_nIndent(0), m_nData(0) {}

CString CTLItem::GetSubstring(int n)
{
    const std::vector<std::string> parts = Split(m_strItem);
    // An index outside the parts gives an empty text.
    if (n < 0 || n >= static_cast<int>(parts.size())) return CString();
    return CString(parts[n].data(), static_cast<int>(parts[n].size()));
}

void CTLItem::SetSubstring(int n, CString text)
{
    if (n < 0) return;
    std::vector<std::string> parts = Split(m_strItem);
    // Writing past the end pads with empty parts: setting part 3 of "a" gives "a", "", "", text.
    if (n >= static_cast<int>(parts.size())) parts.resize(n + 1);
    parts[n].assign(text.c_str(), text.GetLength());
    m_strItem = Join(parts);
}
