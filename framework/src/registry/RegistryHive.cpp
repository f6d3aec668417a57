// A root's keys and values, and the text they are kept in.
#include "RegistryHive.h"

#include <sstream>
#include <vector>

namespace fw {

namespace {

// First line of every file; parseHive requires it exactly.
constexpr const char* kHeader = "QZREG 1";
// Last line of every file; nothing may follow it.
constexpr const char* kEnd = "END";
// Longest key name part, in bytes, that validPath allows.
constexpr std::size_t kLongestName = 255;

// True when the bytes at `i` are a GBK double-byte character: a lead byte 0x81-0xFE and a
// trail byte 0x40-0x7E or 0x80-0xFE. A trail byte may read as '\\' or an ASCII letter.
bool isDoubleByte(const std::string& text, std::size_t i)
{
    // A lead byte in the last position has no trail byte and counts as a single byte.
    if (i + 1 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[i]), trail = static_cast<unsigned char>(text[i + 1]);
    return lead >= 0x81 && lead <= 0xFE && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE));
}

// Where the '\\' separators of a path are; trail bytes are never separators.
std::vector<std::size_t> separatorsOf(const std::string& path)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Skipping the trail byte keeps a trail byte equal to '\\' from splitting the path.
        if (isDoubleByte(path, i)) {
            ++i;
        } else if (path[i] == '\\') {
            at.push_back(i);
        }
    }
    return at;
}

std::string parentOf(const std::string& path)
{
    const std::vector<std::size_t> at = separatorsOf(path);
    // A key directly under the root gets the root's empty path as parent: "A\\B\\C" gives "A\\B",
    // and "A" gives "".
    return at.empty() ? std::string() : path.substr(0, at.back());
}

int hexDigit(char c)
{
    // Only uppercase hex digits are accepted, as appendHex writes them.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendHex(std::string& out, unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

// ':' and the name with every byte outside '!'..'~', and '%', as %XX.
std::string escapeName(const std::string& name)
{
    // The leading ':' makes an empty name a non-empty field, and escaping the space keeps a name
    // in one field: "My Key" becomes ":My%20Key".
    std::string out = ":";
    for (unsigned char byte : name) {
        if (byte < '!' || byte > '~' || byte == '%') {
            out += '%';
            appendHex(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

bool unescapeName(const std::string& field, std::string& name)
{
    if (field.empty() || field[0] != ':') return false;
    name.clear();
    for (std::size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '%') {
            name += field[i];
            continue;
        }
        // Fewer than two characters after a '%' make the field invalid.
        if (i + 2 >= field.size()) return false;
        const int high = hexDigit(field[i + 1]), low = hexDigit(field[i + 2]);
        if (high < 0 || low < 0) return false;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string hexData(const std::string& data)
{
    // Two uppercase digits per byte, so "AB" becomes ":4142".
    std::string out = ":";
    for (unsigned char byte : data) appendHex(out, byte);
    return out;
}

bool unhexData(const std::string& field, std::string& data)
{
    // A valid field is ':' plus an even number of digits, hence the odd size.
    if (field.empty() || field[0] != ':' || field.size() % 2 != 1) return false;
    data.clear();
    for (std::size_t i = 1; i < field.size(); i += 2) {
        const int high = hexDigit(field[i]), low = hexDigit(field[i + 1]);
        if (high < 0 || low < 0) return false;
        data += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The space-separated fields of a line; empty fields are not allowed.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Using <= keeps a final empty field: "K :" gives "K" and ":", while a doubled or trailing
    // space yields an empty field that no line form accepts.
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string::npos ? line.size() : space;
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool parseType(const std::string& field, DWORD& type)
{
    // Ten digits hold any 32-bit value and cannot overflow the 64-bit accumulator.
    if (field.empty() || field.size() > 10) return false;
    unsigned long long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    type = static_cast<DWORD>(value);
    return true;
}

}  // namespace

RegistryHive::RegistryHive()
{
    // The root key, with the empty path, is always present.
    keys[""] = RegistryKey{};
}

RegistryKey* RegistryHive::find(const std::string& path)
{
    // Lookup is by folded path, so ASCII case in the spelling does not matter.
    auto found = keys.find(foldName(path));
    return found == keys.end() ? nullptr : &found->second;
}

bool RegistryHive::create(const std::string& path)
{
    if (find(path) != nullptr) return false;
    // Missing ancestors are made first, recursively: creating "A\\B" under a bare root also makes
    // "A"; the answer is true only when path itself was new.
    if (!path.empty()) create(parentOf(path));
    // The map is keyed by folded path while the key keeps the caller's spelling for writing out.
    keys[foldName(path)].path = path;
    return true;
}

bool RegistryHive::hasSubkeys(const std::string& path) const
{
    // The root has sub-keys when any key besides itself exists.
    if (path.empty()) return keys.size() > 1;
    const std::string prefix = foldName(path) + '\\';
    // Keys are ordered and lower_bound gives the first at or after the prefix, so "software" has a
    // sub-key exactly when that key begins "software\\".
    auto next = keys.lower_bound(prefix);
    return next != keys.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

std::string foldName(const std::string& name)
{
    std::string folded = name;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (isDoubleByte(folded, i)) {
            ++i;  // the trail byte stays as it is
        } else if (folded[i] >= 'A' && folded[i] <= 'Z') {
            folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
        }
    }
    return folded;
}

std::string joinPath(const std::string& base, const std::string& sub)
{
    // Joining onto the root gives the sub-path alone.
    if (base.empty()) return sub;
    if (sub.empty()) return base;
    return base + '\\' + sub;
}

bool validPath(const std::string& path)
{
    if (path.empty()) return true;
    std::vector<std::size_t> ends = separatorsOf(path);
    ends.push_back(path.size());
    std::size_t start = 0;
    for (std::size_t end : ends) {
        // Rejects empty parts, from a leading, trailing or doubled '\\', and parts over
        // kLongestName bytes, so "A\\\\B" fails.
        if (end == start || end - start > kLongestName) return false;
        start = end + 1;
    }
    return true;
}

bool parseHive(const std::string& text, RegistryHive& hive)
{
    // Reset first, so a failed parse leaves the root plus whatever keys were read before the bad
    // line.
    hive = RegistryHive{};
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) return false;
    RegistryKey* current = nullptr;
    bool ended = false;
    while (std::getline(lines, line)) {
        // Any line after END makes the text invalid.
        if (ended) return false;
        const std::vector<std::string> fields = fieldsOf(line);
        std::string name;
        if (fields.size() == 1 && fields[0] == kEnd) {
            ended = true;
        } else if (fields.size() == 2 && fields[0] == "K" && unescapeName(fields[1], name)) {
            // Ancestors come first, so a key's parent is always there already.
            if (!name.empty() && hive.find(parentOf(name)) == nullptr) return false;
            // A repeated K line is accepted and just makes its key current again.
            hive.create(name);
            current = hive.find(name);
        } else if (fields.size() == 4 && fields[0] == "V" && current != nullptr && unescapeName(fields[1], name)) {
            RegistryValue value{name, REG_NONE, {}};
            if (!parseType(fields[2], value.type) || !unhexData(fields[3], value.data)) return false;
            // A later value with the same folded name replaces an earlier one.
            current->values[foldName(name)] = value;
        } else {
            return false;
        }
    }
    // The text must end with the END line and its newline.
    return ended && !text.empty() && text.back() == '\n';
}

std::string formatHive(const RegistryHive& hive)
{
    std::string out = std::string(kHeader) + '\n';
    // A key's folded path begins with its parent's, so it sorts after its ancestors.
    for (const auto& [folded, key] : hive.keys) {
        // The root is written too, as "K :", so its values have a line to follow.
        out += "K " + escapeName(key.path) + '\n';
        for (const auto& [foldedName, value] : key.values) {
            // Values come out in folded-name order.
            out += "V " + escapeName(value.name) + ' ' + std::to_string(value.type) + ' ' + hexData(value.data) + '\n';
        }
    }
    out += std::string(kEnd) + '\n';
    return out;
}

}  // namespace fw
