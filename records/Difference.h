// Differences as the product-structure orderings return them: signed integers whose sign
// is always right, even where the true difference does not fit in an int.
#pragma once

#include <cstdint>

// `value` limited to [-INT_MAX, INT_MAX]. The range is symmetric so that swapping the two
// sides of a difference negates the result exactly, and negating a result never overflows.
int ClampToInt(std::int64_t value);

// A decimal number written inside a code: an optional minus sign and the digits of the
// bytes [first, last). Bytes in that range other than digits are not part of the number
// and are skipped; there may be any number of digits. No digits reads as 0.
struct DecimalText {
    const char* first;
    const char* last;
    bool negative;
};

// a minus b, through ClampToInt: exact whenever the difference fits, otherwise INT_MAX or
// -INT_MAX with the sign of the true difference. Equal values give 0 (01 and 1, -0 and 0).
int DecimalDifference(const DecimalText& a, const DecimalText& b);
