// What the set-at-a-time scans learn of a program, kept with it between searches: which sets
// of nodes they met and where each byte leads from each. None of it depends on the text.
#pragma once

#include <vector>

#include "StateTable.h"

namespace stringfind {

struct ScanCache {
    // The forward scan's sets: where paths stand, in the order of preference.
    StateTable forward;
    // The backward scan's sets: nodes from which the text up to the match's end can be matched.
    StateTable backward;
    std::vector<signed char> backwardHoldsStart;  // by set: 1 when it holds the start, -1 unknown
};

}  // namespace stringfind
