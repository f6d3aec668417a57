// File path names: where a stored file goes below the application folder, its parts
// separated by backslashes ("Settings\bob\editor.ini"). These rules decide which names can
// be stored, so that every stored name can be written on every computer. All text here is
// UTF-8, where a "\" or "/" byte is always a separator.
#pragma once

#include <string>
#include <string_view>

namespace qzcore {

// The longest part (a file or folder name) that the local file system takes, in bytes.
inline constexpr std::size_t kMaxPartBytes = 255;

// `name` with every "/" turned into "\": both separate parts, and stored names use "\".
std::string WithBackslashes(std::string_view name);

// Why `name` cannot be stored for user `logName`, or the empty text when it can: empty,
// ending in a separator, an empty, "." or ".." part, the settings folder or a user settings
// folder itself ("Settings", "Settings\<user>"), or a part longer than kMaxPartBytes.
std::string WhyNotStorable(std::string_view name);

// True when one of the two names is a folder of the other ("a" and "a\b"): a user cannot
// keep both, since one local copy would have to be a file and a folder at once. Separators
// of either kind count alike.
bool IsFolderOfEachOther(std::string_view first, std::string_view second);

}  // namespace qzcore
