// The query that designates the row of a file transfer: "SELECT * FROM <table> WHERE
// <condition>". Backends do not run it as it is: they take its table and condition apart
// and build their own statements around them, so the text is parsed strictly.
#pragma once

#include <string>

namespace qzdb {

struct RowQuery {
    std::string table;      // a plain identifier
    std::string condition;  // the text after " WHERE ", never empty
};

// True when `name` is a plain SQL identifier: a letter or '_', then letters, digits or '_'.
bool IsPlainIdentifier(const std::string& name);

// Splits `query` into its table and condition. The keywords may be in any case but must be
// spaced exactly as above. False, with the reason in `error`, for any other shape.
bool ParseRowQuery(const std::string& query, RowQuery& out, std::string& error);

}  // namespace qzdb
