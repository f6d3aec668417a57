// Reading a product structure from its CSV file: UTF-8, the header line
// "upcode,itemno,code,name,colour,bold", then one line per item, quoted as RFC 4180 quotes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fw/Win32Types.h"

// A structure the tool cannot use; the message names the line where it can.
class StructureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
// cannot be read, is not valid UTF-8, lacks the header, or has a malformed line (wrong field
// count, an unclosed quote, an empty code, an item number, colour or bold flag that does not
// read as one).
std::vector<StructureLine> ReadStructureFile(const std::string& path);

// The same from the file's content; `name` stands for the file in messages.
std::vector<StructureLine> ParseStructure(const std::string& content, const std::string& name);
