// The numbered-code order for plain codes short enough to read in two 16-byte chunks, the
// codes almost every product structure holds. Each code is turned into bit masks, one bit a
// byte (where its dashes are, where its digits are), and the decision is worked out on those
// masks: no loop runs over a code's bytes, so the cost does not vary with where its dashes
// fall or how long its numbers are.
#pragma once

#include <climits>

#include "fw/CString.h"

// Codes shorter than this many bytes are read in chunks; longer ones are left to the caller.
constexpr int kShortCodeLimit = 2 * CString::kChunkSize;

// What CompareShortCodes answers when either code is not a short plain code: no order
// returns INT_MIN (see ProductStructItem.h), so it stands apart from every result.
constexpr int kNotShortCodes = INT_MIN;

// Orders `first` and `second` as ComparePlainCodes does, when both are plain codes (see
// PlainCodeOrder.h) shorter than kShortCodeLimit bytes; kNotShortCodes when either is not.
// Reads the codes in whole aligned chunks, as CString lays out its buffers; with SSE2 the
// masks come from vector instructions, otherwise from a pass over the bytes.
int CompareShortCodes(const CString& first, const CString& second);

// The same, with the masks always made by the pass over the bytes, whatever the build offers.
int CompareShortCodesByteByByte(const CString& first, const CString& second);
