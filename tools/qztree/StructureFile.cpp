#include "StructureFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "fw/WinGdi.h"

namespace {

constexpr const char* kHeader = "upcode,itemno,code,name,colour,bold";

[[noreturn]] void fail(const std::string& name, int line, const std::string& what)
{
    throw StructureError(name + ":" + std::to_string(line) + ": " + what);
}

// The records of the file, each a list of fields with the line on which it starts. A quoted
// field may hold commas, doubled quotes and line breaks.
struct Record {
    int line;
    std::vector<std::string> fields;
};

class CsvReader {
public:
    CsvReader(const std::string& content, const std::string& name) : m_text(content), m_name(name) {}

    std::vector<Record> records()
    {
        std::vector<Record> all;
        while (m_at < m_text.size()) {
            Record record{m_line, {}};
            readRecord(record.fields);
            if (!(record.fields.size() == 1 && record.fields[0].empty())) all.push_back(std::move(record));
        }
        return all;
    }

private:
    void readRecord(std::vector<std::string>& fields)
    {
        for (;;) {
            fields.push_back(readField());
            if (m_at >= m_text.size()) return;
            char separator = m_text[m_at++];
            if (separator == ',') continue;
            if (separator == '\r' && m_at < m_text.size() && m_text[m_at] == '\n') ++m_at;
            ++m_line;
            return;
        }
    }

    std::string readField()
    {
        if (m_at < m_text.size() && m_text[m_at] == '"') return readQuoted();
        std::size_t end = m_text.find_first_of(",\r\n", m_at);
        if (end == std::string::npos) end = m_text.size();
        std::string field = m_text.substr(m_at, end - m_at);
        if (field.find('"') != std::string::npos) fail(m_name, m_line, "a quote inside an unquoted field");
        m_at = end;
        return field;
    }

    std::string readQuoted()
    {
        int start = m_line;
        std::string field;
        for (++m_at;; ++m_at) {
            if (m_at >= m_text.size()) fail(m_name, start, "a quoted field is not closed");
            char c = m_text[m_at];
            if (c == '"' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '"') {
                field += '"';
                ++m_at;
            } else if (c == '"') {
                ++m_at;
                break;
            } else {
                if (c == '\n') ++m_line;
                field += c;
            }
        }
        if (m_at < m_text.size() && std::string(",\r\n").find(m_text[m_at]) == std::string::npos)
            fail(m_name, start, "text after the closing quote of a field");
        return field;
    }

    const std::string& m_text;
    const std::string& m_name;
    std::size_t m_at = 0;
    int m_line = 1;
};

int parseItemNo(const std::string& text, const std::string& name, int line)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        fail(name, line, "item number '" + text + "' is not a whole number");
    return value;
}

std::optional<COLORREF> parseColour(const std::string& text, const std::string& name, int line)
{
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    bool hex = text.size() == 7 && text[0] == '#';
    auto [end, error] = hex ? std::from_chars(text.data() + 1, text.data() + 7, value, 16)
                            : std::from_chars_result{text.data(), std::errc::invalid_argument};
    if (!hex || error != std::errc() || end != text.data() + 7)
        fail(name, line, "colour '" + text + "' is not #RRGGBB");
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

bool parseBold(const std::string& text, const std::string& name, int line)
{
    if (text.empty() || text == "0") return false;
    if (text == "1") return true;
    fail(name, line, "bold '" + text + "' is not 1, 0 or empty");
}

// The byte offset's line, for a message about invalid UTF-8.
int lineOfOffset(const std::string& content, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(content.begin(), content.begin() + static_cast<long>(offset), '\n'));
}

void checkUtf8(const std::string& content, const std::string& name)
{
    std::size_t at = 0;
    while (at < content.size()) {
        auto byte = static_cast<unsigned char>(content[at]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && at + static_cast<std::size_t>(length) <= content.size();
        for (int i = 1; valid && i < length; ++i) valid = (static_cast<unsigned char>(content[at + i]) >> 6) == 2;
        if (!valid) fail(name, lineOfOffset(content, at), "the file is not valid UTF-8");
        at += static_cast<std::size_t>(length);
    }
}

StructureLine toLine(const Record& record, const std::string& name)
{
    if (record.fields.size() != 6)
        fail(name, record.line, "expected 6 fields, found " + std::to_string(record.fields.size()));
    const auto& f = record.fields;
    if (f[2].empty()) fail(name, record.line, "the item has no code");
    return StructureLine{record.line,
                         f[0],
                         parseItemNo(f[1], name, record.line),
                         f[2],
                         f[3],
                         parseColour(f[4], name, record.line),
                         parseBold(f[5], name, record.line)};
}

}  // namespace

std::vector<StructureLine> ParseStructure(const std::string& content, const std::string& name)
{
    std::string text = content.rfind("\xEF\xBB\xBF", 0) == 0 ? content.substr(3) : content;
    checkUtf8(text, name);
    std::vector<Record> records = CsvReader(text, name).records();
    if (records.empty() ||
        records[0].fields != std::vector<std::string>{"upcode", "itemno", "code", "name", "colour", "bold"})
        fail(name, 1, std::string("the first line must be the header ") + kHeader);
    std::vector<StructureLine> lines;
    for (std::size_t i = 1; i < records.size(); ++i) lines.push_back(toLine(records[i], name));
    return lines;
}

std::vector<StructureLine> ReadStructureFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw StructureError(path + ": cannot be read");
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) throw StructureError(path + ": cannot be read");
    return ParseStructure(content.str(), path);
}
