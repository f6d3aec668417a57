// CStringFind against the searches a user would otherwise reach for: POSIX regcomp/regexec
// (glibc, extended syntax) and std::regex, on the same patterns and texts in one run. Each
// engine reports the whole match and its groups, as CStringFind does; the table gives each
// one's best time over several runs and how many times slower the others are than
// CStringFind. When QZ_BENCH_RESULTS names a file, one row per case and rival engine is
// appended to it, tab-separated: the work, the rival, CStringFind's and the rival's
// microseconds, the unit, and the goal (at most the rival's time).
#include <regex.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "pdmfc/StringFind.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    std::string name;
    std::string pattern;
    std::string text;
};

// About `size` bytes of words of the letters from `first` to `last` and spaces, then `tail`.
std::string Words(std::size_t size, const std::string& tail, char first = 'a', char last = 'z')
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> letter(first, last), wordLength(2, 9);
    std::string text;
    text.reserve(size + tail.size());
    while (text.size() < size) {
        for (int i = wordLength(random); i > 0; --i) text += static_cast<char>(letter(random));
        text += ' ';
    }
    return text + tail;
}

// `size` bytes of the pairs "ab" and "ba" in a random order.
std::string AbPairs(std::size_t size)
{
    std::mt19937 random(7);
    std::string text;
    text.reserve(size);
    while (text.size() < size) text += (random() & 1) ? "ab" : "ba";
    return text;
}

// Best time in seconds of `run` over a few runs; `run` returns the match offset.
double BestTime(const std::function<long()>& run, long& offset)
{
    double best = 1e30;
    const auto started = Clock::now();
    for (int i = 0; i < 3 || (i < 50 && Clock::now() - started < std::chrono::milliseconds(300)); ++i) {
        const auto t0 = Clock::now();
        offset = run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

double TimeStringFind(const Case& c, long& offset)
{
    CStringFind find;
    find.Compile(c.pattern.c_str());
    return BestTime([&] { return static_cast<long>(find.Find(c.text.c_str())); }, offset);
}

double TimePosix(const Case& c, long& offset)
{
    regex_t compiled;
    if (regcomp(&compiled, c.pattern.c_str(), REG_EXTENDED) != 0) return -1;
    const double seconds = BestTime(
        [&] {
            // Every group's offsets, as CStringFind finds them on every search.
            regmatch_t match[CStringFind::kMaxGroups + 1];
            return regexec(&compiled, c.text.c_str(), CStringFind::kMaxGroups + 1, match, 0) == 0
                       ? static_cast<long>(match[0].rm_so)
                       : -1L;
        },
        offset);
    regfree(&compiled);
    return seconds;
}

double TimeStdRegex(const Case& c, long& offset)
{
    const std::regex compiled(c.pattern, std::regex::extended);
    return BestTime(
        [&] {
            std::cmatch match;
            return std::regex_search(c.text.c_str(), match, compiled) ? static_cast<long>(match.position(0)) : -1L;
        },
        offset);
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const std::size_t size = 16u << 20;
    cases.push_back({"literal, 16 MiB", "needle", Words(size, "needle")});
    cases.push_back({"bracket, 16 MiB", "[0-9]+-[0-9]+", Words(size, "12-34")});
    for (int n : {20, 25, 30})
        cases.push_back({"(a|aa)*b, " + std::to_string(n) + " a", "(a|aa)*b", std::string(n, 'a')});
    // The same with a b after the a's, so that no search can rule the match out beforehand.
    cases.push_back({"(a|aa)*b, 30 a, c, b", "(a|aa)*b", std::string(30, 'a') + "cb"});
    // Alternation under repetition over a long text of the letters a to d, where runs of its
    // alternatives start everywhere and the one match is at the end.
    cases.push_back({"alternation, 16 MiB", "(ab|cd)+e", Words(size, " ababcde", 'a', 'd')});
    // A long match whose groups must be found across all of it.
    cases.push_back({"long match, 8 KiB", "x((ab|ba)*)c", "x" + AbPairs(8u << 10) + "c"});
    // An address after a long run of letters: every position starts a candidate.
    cases.push_back({"address, 8 KiB", "[a-z]+@[a-z]+\\.com", std::string(8u << 10, 'q') + "@mail.com"});
    return cases;
}

// Appends one result row for CStringFind against `anchor`, when a results file is named.
void AppendResult(std::FILE* results, const Case& c, const char* anchor, double ours, double theirs)
{
    if (results == nullptr) return;
    std::fprintf(results, "CStringFind, pattern %s: %s\t%s\t%.6g\t%.6g\tus\t<=\t1\n", c.pattern.c_str(), c.name.c_str(),
                 anchor, ours * 1e6, theirs * 1e6);
}

}  // namespace

int main()
{
    const char* resultsPath = std::getenv("QZ_BENCH_RESULTS");
    std::FILE* results = resultsPath != nullptr && *resultsPath != '\0' ? std::fopen(resultsPath, "a") : nullptr;
    if (resultsPath != nullptr && *resultsPath != '\0' && results == nullptr) {
        std::fprintf(stderr, "stringfind_bench: cannot append to %s\n", resultsPath);
        return 1;
    }
    std::printf("%-22s %14s %14s %14s %12s %12s\n", "case", "CStringFind s", "regexec s", "std::regex s", "regexec/CSF",
                "std/CSF");
    for (const Case& c : Cases()) {
        long ours = 0, posix = 0, standard = 0;
        const double tOurs = TimeStringFind(c, ours);
        const double tPosix = TimePosix(c, posix);
        const double tStd = TimeStdRegex(c, standard);
        std::printf("%-22s %14.3e %14.3e %14.3e %12.1f %12.1f%s\n", c.name.c_str(), tOurs, tPosix, tStd, tPosix / tOurs,
                    tStd / tOurs, (ours == posix && ours == standard) ? "" : "  (engines disagree on the match)");
        AppendResult(results, c, "POSIX regcomp/regexec (glibc, extended)", tOurs, tPosix);
        AppendResult(results, c, "std::regex (extended)", tOurs, tStd);
    }
    if (results != nullptr && std::fclose(results) != 0) {
        std::fprintf(stderr, "stringfind_bench: cannot write %s\n", resultsPath);
        return 1;
    }
    return 0;
}
