/*
 * Fuzz target that splits the input bytes into an argument vector and hands it to the command-line
 * parser. A parse either returns or throws StartError, whose message must be non-empty and a
 * single line; otherwise the run aborts. Other exceptions are not caught here.
 */
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "FuzzTargets.h"
#include "StartError.h"

namespace {

void require(bool promise)
{
    if (!promise) std::abort();
}

// The words of `bytes`, split at zero bytes, after the program's own name.
std::vector<std::string> wordsOf(std::string_view bytes)
{
    std::vector<std::string> words{"qzsettings"};
    std::size_t start = 0;
    // Looping while start is at most the size makes a trailing zero byte yield a final empty word.
    // For example, "a\0\0b" gives "a", "" and "b".
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        words.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

int FuzzCommandLineParse(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::vector<std::string> words = wordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // A null pointer follows the last word, and the count passed to the parser excludes it.
    argv.push_back(nullptr);
    try {
        qzsettings::ParseCommandLine(static_cast<int>(words.size()), argv.data());
    } catch (const qzsettings::StartError& error) {
        const std::string_view message = error.what();
        require(!message.empty() && message.find('\n') == std::string_view::npos);
    }
    return 0;
}
