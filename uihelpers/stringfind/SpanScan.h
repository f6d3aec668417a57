// Where the leftmost match lies, found by following every path of the program at once as one
// set of nodes, each set met once and its next set for each byte remembered (a DFA built as
// the text is read). Much cheaper per character than following each path with its group
// slots, but it learns only where the match starts and ends: the search then fills the group
// slots by following single paths over that match alone.
#pragma once

#include "StringFindProgram.h"

namespace stringfind {

enum class SpanAnswer {
    NoMatch,
    Match,
    GaveUp,  // a character of two bytes was reached, or the sets grew too many: search by paths
};

// Finds the match that the one-path-at-a-time search would find in text[0, length): the same
// leftmost start and, of the matches there, the one the backtracking rule prefers. On Match,
// `start` and `end` bound it. Never fails otherwise; the memory it takes is bounded.
SpanAnswer FindMatchSpan(const StringFindProgram& program, const unsigned char* text, int length, int& start, int& end);

}  // namespace stringfind
