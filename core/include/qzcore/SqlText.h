// Placing values into statements.
//
// Every value goes between the apostrophes of its template with each apostrophe doubled, so
// no log name, file path name, remark, list, machine name or ID can end its quotes and
// change what the statement does. A value that is not valid GBK, or that holds a zero byte,
// cannot be sent faithfully and is refused.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "fw/CString.h"

namespace qzcore {

// `value` between apostrophes, each of its own apostrophes doubled. Exact for GBK and for
// UTF-8 text alike: in neither does an apostrophe byte occur inside a character.
std::string QuotedLiteral(std::string_view value);

// True when `value` can be placed in a statement: valid GBK without zero bytes.
bool IsSendableValue(const CString& value);

// Fills `templ` into `statement`: each "%s" becomes the next of `values` with its
// apostrophes doubled, each "%%" a single "%". Returns false, leaving `statement` unchanged,
// when a value is not sendable or the number of values does not match the template.
bool FormatStatement(const char* templ, std::initializer_list<CString> values, CString& statement);

}  // namespace qzcore
