// The search of CStringFind: runs every path of the program side by side over the text,
// one character at a time, keeping for each program node only the path that the
// backtracking rule prefers. Time is proportional to the text's length times the
// program's size; memory to the program's size.
#pragma once

#include "StringFindProgram.h"

namespace stringfind {

// Slots of a match: start and end offset of the whole match, then of groups 1 to 9; -1 for
// a group that took no part.
constexpr int kSlotCount = 20;

// Finds the leftmost match of `program` in text[0, length), starting only at character
// boundaries. True with `slots` filled when there is one.
bool Search(const StringFindProgram& program, const unsigned char* text, int length, int slots[kSlotCount]);

}  // namespace stringfind
