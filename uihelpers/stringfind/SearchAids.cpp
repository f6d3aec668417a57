#include "SearchAids.h"

#include <unordered_set>
#include <vector>

namespace stringfind {

namespace {

void AddSetFirstBytes(const unsigned char* set, std::array<bool, 256>& bytes)
{
    for (unsigned code = 1; code < 256; ++code)
        if (SetHolds(set, code)) bytes[code] = true;
    const unsigned char* ranges = set + kSetBitmapSize;
    const int count = ranges[0] * 256 + ranges[1];
    for (int i = 0; i < count; ++i)
        for (unsigned lead = ranges[2 + 4 * i]; lead <= ranges[2 + 4 * i + 2]; ++lead) bytes[lead] = true;
}

// The bytes a match can begin with, following every path that consumes nothing (^ and $
// are taken as passable), and whether such a path reaches the end of the program.
void FindFirstBytes(const unsigned char* program, SearchAids& aids)
{
    std::vector<const unsigned char*> pending{program};
    std::unordered_set<const unsigned char*> seen;
    while (!pending.empty()) {
        const unsigned char* node = pending.back();
        pending.pop_back();
        if (!node || !seen.insert(node).second) continue;
        const unsigned char* next = NextOf(node);
        switch (OpOf(node)) {
            case END:
                aids.matchesEmpty = true;
                break;
            case BRANCH:
                pending.push_back(OperandOf(node));
                if (next && OpOf(next) == BRANCH) pending.push_back(next);
                break;
            case EXACTLY:
                aids.firstBytes[OperandOf(node)[0]] = true;
                break;
            case ANYOF:
                AddSetFirstBytes(OperandOf(node), aids.firstBytes);
                break;
            case ANY:
            case ANYBUT:
                aids.firstBytes.fill(true);
                aids.firstBytes[0] = false;
                break;
            default:
                pending.push_back(next);
        }
    }
}

// The longest run of single characters on the one path from `scan` to the end: every match
// holds it.
std::string LongestRequiredRun(const unsigned char* scan)
{
    std::string longest, run;
    for (; scan && OpOf(scan) != END; scan = NextOf(scan)) {
        if (OpOf(scan) == EXACTLY) {
            run += reinterpret_cast<const char*>(OperandOf(scan));
        } else if (OpOf(scan) < OPEN) {
            run.clear();
        }
        if (run.size() > longest.size()) longest = run;
    }
    return longest;
}

}  // namespace

SearchAids FindSearchAids(const unsigned char* program)
{
    SearchAids aids;
    FindFirstBytes(program, aids);
    const unsigned char* next = NextOf(program);
    if (!next || OpOf(next) != END) return aids;
    const unsigned char* scan = OperandOf(program);
    aids.anchored = OpOf(scan) == BOL;
    for (; OpOf(scan) == EXACTLY; scan = NextOf(scan)) aids.prefix += reinterpret_cast<const char*>(OperandOf(scan));
    aids.required = LongestRequiredRun(OperandOf(program));
    if (aids.required == aids.prefix) aids.required.clear();  // the prefix search finds it
    return aids;
}

}  // namespace stringfind
