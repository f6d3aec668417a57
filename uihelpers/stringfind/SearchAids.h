// What a search can know of a compiled program before it runs: where a match may start.
#pragma once

#include "StringFindProgram.h"

namespace stringfind {

// The aids for the program at `program` (complete and linked).
SearchAids FindSearchAids(const unsigned char* program);

}  // namespace stringfind
