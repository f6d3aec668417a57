// Counts the heap allocations this test program makes, so that a test can show a piece of
// code allocates nothing. The count covers malloc, calloc and realloc from any library, and
// so every operator new and every string buffer as well.
#pragma once

#include <cstddef>

// Allocations counted from construction until Allocations() is asked. Not for use across
// threads: allocations on other threads count too.
class AllocationCount {
public:
    AllocationCount();
    std::size_t Allocations() const;

private:
    std::size_t start_;
};
