// Size arithmetic of CString buffers; internal to the framework.
//
// A CString's length and capacity are ints, so no string may exceed INT_MAX bytes. Sizes are
// computed in 64 bits and checked here before they become ints, so that a long text is
// refused with std::length_error instead of wrapping round into a short or negative size.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fw {

// `length` as a CString length. Throws std::length_error when it is above INT_MAX.
inline int stringLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(INT_MAX)) throw std::length_error("CString longer than INT_MAX bytes");
    return static_cast<int>(length);
}

// Room to ask for when `add` bytes go after the `old` ones of a buffer with room for
// `capacity`: just enough while the buffer has it, else half as much again (at most INT_MAX),
// so that a run of appends copies the text only a few times. All three are at least 0.
// Throws std::length_error when old + add is above INT_MAX.
inline int appendCapacity(int capacity, int old, int add)
{
    int needed = stringLength(static_cast<std::size_t>(old) + static_cast<std::size_t>(add));
    if (capacity >= needed) return needed;
    std::int64_t grown = std::int64_t{old} + std::max(add, old / 2);
    return static_cast<int>(std::min<std::int64_t>(grown, INT_MAX));
}

}  // namespace fw
