#include "StructureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "fw/WinGdi.h"

namespace qztree {

namespace {

constexpr const char* kHeader = "upcode,itemno,code,name,colour,bold";

[[noreturn]] void fail(const std::string& name, int line, const std::string& what)
{
    throw StructureError(name + ":" + std::to_string(line) + ": " + what);
}

// The records of the file, each a list of fields with the line on which it starts. A quoted
// field may hold commas, doubled quotes and line breaks.
struct Record {
    int line = 1;
    std::vector<std::string> fields;
};

// Reads the records one at a time, so that only the current one is held beside the text.
class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& name) : m_text(text), m_name(name) {}

    // The next record that is not an empty line into `record`; false at the end of the text.
    // Throws StructureError for a malformed or overlong record.
    bool next(Record& record)
    {
        while (m_at < m_text.size()) {
            record.line = m_line;
            record.fields.clear();
            readRecord(record);
            if (!(record.fields.size() == 1 && record.fields[0].empty())) return true;
        }
        return false;
    }

private:
    void readRecord(Record& record)
    {
        std::size_t start = m_at;
        for (;;) {
            record.fields.push_back(readField());
            std::size_t end = m_at;
            char separator = m_at < m_text.size() ? m_text[m_at++] : '\n';
            if (separator == ',') continue;
            if (end - start > kMaxLineBytes)
                fail(m_name, record.line,
                     "the line is longer than the " + std::to_string(kMaxLineBytes) + " bytes a line may hold");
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
        std::string field(m_text.substr(m_at, end - m_at));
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
        if (m_at < m_text.size() && std::string_view(",\r\n").find(m_text[m_at]) == std::string_view::npos)
            fail(m_name, start, "text after the closing quote of a field");
        return field;
    }

    std::string_view m_text;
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

// The byte offset's line, for a message about a byte the file may not hold.
int lineOfOffset(std::string_view content, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(content.begin(), content.begin() + static_cast<long>(offset), '\n'));
}

// Refuses text that is not UTF-8, and NUL bytes, which would silently end a name or code
// where the control keeps it.
void checkText(std::string_view content, const std::string& name)
{
    std::size_t at = 0;
    while (at < content.size()) {
        auto byte = static_cast<unsigned char>(content[at]);
        if (byte == 0) fail(name, lineOfOffset(content, at), "a NUL byte, which no field may hold");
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

[[noreturn]] void failTooLarge(const std::string& path)
{
    throw StructureError(path + ": the file is larger than the " + std::to_string(kMaxFileBytes) +
                         " bytes a structure may hold");
}

[[noreturn]] void failUnreadable(const std::string& path, int error)
{
    throw StructureError(path + ": cannot be read: " + std::strerror(error));
}

// Closes a descriptor when the reading ends, however it ends.
struct Descriptor {
    int fd;
    ~Descriptor() { close(fd); }
};

// The whole content of the file, refused past kMaxFileBytes: a regular file by its size
// before reading, anything else (a pipe, a device) once it has given more than that.
std::string readLimited(const std::string& path)
{
    Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) failUnreadable(path, errno);
    struct stat info {};
    if (fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > kMaxFileBytes)
        failTooLarge(path);
    std::string content;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = read(file.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failUnreadable(path, errno);
        if (got == 0) return content;
        if (content.size() + static_cast<std::size_t>(got) > kMaxFileBytes) failTooLarge(path);
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

std::vector<StructureLine> ParseStructure(const std::string& content, const std::string& name)
{
    std::string_view text(content);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
    checkText(text, name);
    CsvReader reader(text, name);
    Record record;
    if (!reader.next(record) ||
        record.fields != std::vector<std::string>{"upcode", "itemno", "code", "name", "colour", "bold"})
        fail(name, 1, std::string("the first line must be the header ") + kHeader);
    std::vector<StructureLine> lines;
    while (reader.next(record)) lines.push_back(toLine(record, name));
    return lines;
}

std::vector<StructureLine> ReadStructureFile(const std::string& path)
{
    return ParseStructure(readLimited(path), path);
}

}  // namespace qztree
