// Reading a product structure from its CSV file: UTF-8, the header line
// "upcode,itemno,code,name,colour,bold", then one line per item, quoted as RFC 4180 quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fw/Win32Types.h"

namespace qztree {

// A structure the tool cannot use; the message names the line where it can.
class StructureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest structure file read, and the longest line (a record, with the line breaks of
// its quoted fields). Memory and time stay bounded by them, and a name stays short enough
// to be painted.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
inline constexpr std::size_t kMaxLineBytes = 4096;

// One item as its line gives it; the texts are UTF-8.
struct StructureLine {
    int lineNumber;
    std::string upCode;  // empty for a top item
    int itemNo;
    std::string code;
    std::string name;
    std::optional<COLORREF> colour;
    bool bold;
};

// The items of the file at `path`, in file order. Throws StructureError for a file that
// cannot be read (with the system's reason), is larger than kMaxFileBytes, is not valid
// UTF-8 or holds a NUL byte, lacks the header, or has a malformed line (longer than
// kMaxLineBytes, wrong field count, an unclosed quote, an empty code, an item number, colour
// or bold flag that does not read as one).
std::vector<StructureLine> ReadStructureFile(const std::string& path);

// The same from the file's content; `name` stands for the file in messages.
std::vector<StructureLine> ParseStructure(const std::string& content, const std::string& name);

}  // namespace qztree
