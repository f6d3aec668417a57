#include "HandleTable.h"

#include <atomic>

namespace fw {

std::uintptr_t nextHandleValue()
{
    // Steps of 4 keep handles aligned like the platform's and far from the small values
    // that callers use as flags.
    static std::atomic<std::uintptr_t> next{0x10000};
    return next.fetch_add(4, std::memory_order_relaxed);
}

}  // namespace fw
