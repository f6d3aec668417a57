// Text at the tool's edge. Arguments, the environment and the terminal speak UTF-8; the
// libraries speak GBK. Everything is converted here, and text that cannot be converted is
// refused, never repaired.
#pragma once

#include <string>
#include <string_view>

#include "fw/CString.h"

namespace qzsettings {

// `utf8` as GBK. Throws StartError naming `what` (an operand or option such as
// "FILE_PATH_NAME" or "--user") when it is not valid UTF-8 or holds characters GBK lacks.
CString ToGbk(std::string_view what, std::string_view utf8);

// `gbk` as UTF-8. Bytes that are not valid GBK are written as \xNN escapes, so stored text
// is always shown, whatever it holds.
std::string ToUtf8(const CString& gbk);

// The number of terminal columns `utf8` takes: wide (East Asian) characters take two.
int DisplayWidth(std::string_view utf8);

// `utf8` with its control characters written as escapes (\n, \r, \t, \xNN, and \uNNNN for
// the C1 controls), so that stored or typed text cannot move the cursor or break a line on
// the terminal. The escaping is qzcore's, shared with qztree.
std::string Escaped(std::string_view utf8);

}  // namespace qzsettings
