// Text bound for a terminal. Names, paths and messages that came from files or from the
// command line may hold control characters; written raw, they could move the cursor, change
// colours or break a line. Both tools write such text through EscapeControls.
#pragma once

#include <string>
#include <string_view>

namespace qzcore {

// `utf8` with its control characters written as escapes: line feed, carriage return and tab
// as \n, \r and \t, the other C0 controls and DEL as \xNN, and the C1 controls (U+0080 to
// U+009F, which some terminals obey as well) as \uNNNN. Every other byte is kept as it is.
std::string EscapeControls(std::string_view utf8);

}  // namespace qzcore
