// A step-by-step model of the numbered-code order, written the plain way (string copies,
// a list of segments, atoi), and a generator of codes full of the cases it has to handle.
// The tests hold the in-place implementation to this model.
#pragma once

#include <random>
#include <vector>

#include "fw/CString.h"

// The numbered-code order of two codes, computed step by step on copies. The codes'
// numbers must fit in an int (atoi is used as it is).
int ModelCompareCodeNumbers(const CString& first, const CString& second);

// `count` codes drawn from `random`: numeric-led codes with white space around them,
// skipped bytes inside, leading zeros, doubled and trailing dashes, suffixes, and codes that
// are empty, blank or not led by a digit. Every number has at most three digits.
std::vector<CString> GenerateQuirkyCodes(std::mt19937& random, int count);

// `count` numeric-led codes whose numbers are written in one way only (no leading zeros, no
// doubled or trailing dashes), some with a suffix, some with white space and letters that
// the order skips.
std::vector<CString> GeneratePlainCodes(std::mt19937& random, int count);
