/*
 * Parses by scanning the text directly: matchesAt compares a keyword without case at a position,
 * and isIdentifierChar accepts ASCII letters, '_' and digits after the first character;
 * ParseRowQuery uses both to find the table name between the fixed prefix and " WHERE ".
 */
#include "RowQuery.h"

#include <strings.h>

#include <cctype>

namespace qzdb {

namespace {

// True when `text` continues at `pos` with `word`, letters compared without case.
bool matchesAt(const std::string& text, std::size_t pos, const char* word)
{
    std::size_t length = std::char_traits<char>::length(word);
    return text.size() >= pos + length && strncasecmp(text.c_str() + pos, word, length) == 0;
}

bool isIdentifierChar(char ch, bool first)
{
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up are refused before isalpha sees them, since its answer for them depends
    // on the locale; a name holding UTF-8 multibyte text is therefore never plain.
    if (c >= 0x80) return false;
    return std::isalpha(c) || ch == '_' || (!first && std::isdigit(c));
}

}  // namespace

bool IsPlainIdentifier(const std::string& name)
{
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!isIdentifierChar(name[i], i == 0)) return false;
    }
    return true;
}

bool ParseRowQuery(const std::string& query, RowQuery& out, std::string& error)
{
    static const char kSelect[] = "SELECT * FROM ";
    static const char kWhere[] = " WHERE ";
    if (!matchesAt(query, 0, kSelect)) {
        error = "the row query does not start with \"SELECT * FROM \"";
        return false;
    }
    std::size_t start = sizeof(kSelect) - 1;
    std::size_t end = start;
    while (end < query.size() && isIdentifierChar(query[end], end == start)) ++end;
    if (end == start) {
        error = "the row query names no plain table";
        return false;
    }
    if (!matchesAt(query, end, kWhere) || end + sizeof(kWhere) - 1 == query.size()) {
        error = "the row query has no \" WHERE \" condition after its table";
        return false;
    }
    out.table = query.substr(start, end - start);
    out.condition = query.substr(end + sizeof(kWhere) - 1);
    return true;
}

}  // namespace qzdb
