// The groups of a match whose span is known: a walk over the program's paths from the
// match's start in the order the backtracking rule prefers them, each node tried at most once
// at each position of the span, so the time is the span's length times the program's size.
#pragma once

#include "Matcher.h"
#include "StringFindProgram.h"

namespace stringfind {

// Fills `slots` with the groups of the match that the one-path search finds in
// text[0, length) when that match is known to span [start, end), every byte of which is a
// character of its own. False, with `slots` unspecified, when the span is too long for the
// bounded memory of the walk; the caller then searches by paths.
bool FindGroups(const StringFindProgram& program, const unsigned char* text, int length, int start, int end,
                int slots[kSlotCount]);

}  // namespace stringfind
