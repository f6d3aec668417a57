// Writing manual pages in roff, for the tools' pages that are made from their own help tables.
#pragma once

#include <ostream>
#include <string>

namespace qzcore {

// `text` with what roff gives a meaning escaped: backslashes, hyphens, and a leading dot or
// quote that would start a request.
std::string RoffEscaped(const std::string& text);

// The lines of `text` as one filled paragraph: the help wraps its text for a terminal, the
// page lets the reader's terminal wrap it.
void RoffParagraph(std::ostream& out, const std::string& text);

// Each line of `text` on a line of its own, indented, as command lines must stay.
void RoffVerbatim(std::ostream& out, const std::string& text);

// A sentence from a help summary: its first letter capitalised, a full stop at its end.
std::string RoffSentence(const std::string& summary);

}  // namespace qzcore
