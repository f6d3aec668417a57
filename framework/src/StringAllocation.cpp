/*
 * Counts live string buffers across all threads, and lets a test make one allocation on the
 * calling thread fail after a given number succeed.
 */
#include "StringAllocation.h"

#include <atomic>

#include "fw/AllocationFailure.h"

namespace fw {

namespace {

thread_local int t_successesLeft = -1;
std::atomic<long> g_liveBuffers{0};

}  // namespace

bool allocationRefused() noexcept
{
    if (t_successesLeft < 0) return false;
    // With 2 set, the third call sees 0 and refuses; the post-decrement leaves -1, so only one
    // allocation is refused.
    return t_successesLeft-- == 0;
}

void countBuffer(int change) noexcept
{
    g_liveBuffers.fetch_add(change, std::memory_order_relaxed);
}

}  // namespace fw

void QzFailStringAllocationAfter(int successes)
{
    fw::t_successesLeft = successes;
}

long QzLiveStringBuffers()
{
    return fw::g_liveBuffers.load(std::memory_order_relaxed);
}
