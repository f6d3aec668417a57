#include "AllocationCount.h"

#include <atomic>

namespace {

std::atomic<std::size_t> allocations{0};

void countOne()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// The replacements below must be seen by the shared libraries, whatever visibility the build
// gives this program's own symbols.
#define QZ_SEEN_BY_LIBRARIES __attribute__((visibility("default")))

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer owns malloc; it calls this hook for every allocation it makes.
extern "C" QZ_SEEN_BY_LIBRARIES void __sanitizer_malloc_hook(const volatile void*, std::size_t)
{
    countOne();
}
#else
// The C library's own allocator under its internal names. The program's malloc, calloc and
// realloc below take the place of the library's for every shared library as well, count the
// call and hand it on; free stays the library's, which frees what these return.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

QZ_SEEN_BY_LIBRARIES void* malloc(std::size_t size) noexcept
{
    countOne();
    return __libc_malloc(size);
}

QZ_SEEN_BY_LIBRARIES void* calloc(std::size_t count, std::size_t size) noexcept
{
    countOne();
    return __libc_calloc(count, size);
}

QZ_SEEN_BY_LIBRARIES void* realloc(void* block, std::size_t size) noexcept
{
    countOne();
    return __libc_realloc(block, size);
}
}
#endif

AllocationCount::AllocationCount() : start_(allocations.load(std::memory_order_relaxed)) {}

std::size_t AllocationCount::Allocations() const
{
    return allocations.load(std::memory_order_relaxed) - start_;
}
