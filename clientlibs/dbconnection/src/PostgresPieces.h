// How a large object moves between client and server: in pieces, several under way at once.
#pragma once

#include <cstddef>

namespace qzdb {

struct LargeObjectPieces {
    std::size_t size;   // bytes per request
    std::size_t ahead;  // requests under way at most
};

// Pieces of 64 KiB, 16 under way: 1 MiB in flight keeps both sides busy, and pieces below
// the C library's threshold for mapping fresh memory spare client and server a page fault
// per 4 KiB moved, which with 1 MiB pieces cost more than the round trips saved.
constexpr LargeObjectPieces kLargeObjectPieces{64 * 1024, 16};

}  // namespace qzdb
