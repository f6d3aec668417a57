#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "pdmfc/StringFind.h"

namespace {

// Caps that keep one search short: its time grows with the text's length times the
// program's size.
constexpr std::size_t kMaxPattern = 256;
constexpr std::size_t kMaxText = 4096;

void require(bool promise)
{
    if (!promise) std::abort();
}

// Every match entry that took part lies inside the text; entry 0 starts at `found`.
void checkMatch(CStringFind& finder, int found, int textLength)
{
    require(found >= 0 && found <= textLength);
    for (int n = 0; n <= CStringFind::kMaxGroups; ++n) {
        int start = -1;
        int length = -1;
        if (!finder.GetMatch(n, start, length)) {
            require(n != 0);
            continue;
        }
        require(start >= 0 && length >= 0 && start + length <= textLength);
        if (n == 0) require(start == found && length == finder.GetFindLen());
    }
}

}  // namespace

int FuzzPatternSearch(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    if (split == std::string_view::npos || split > kMaxPattern || size - split - 1 > kMaxText) return 0;
    // Both are null-terminated strings to the search: each ends at its first zero byte.
    const std::string pattern(input.substr(0, split));
    const std::string text(input.substr(split + 1));
    CStringFind finder;
    if (!finder.Compile(pattern.c_str())) {
        require(finder.GetProgramSize() == 0 && finder.Find(text.c_str()) == -1);
        return 0;
    }
    require(finder.GetProgramSize() == finder.GetEmittedSize());
    const int found = finder.Find(text.c_str());
    if (found != -1) checkMatch(finder, found, static_cast<int>(std::string_view(text.c_str()).size()));
    return 0;
}
