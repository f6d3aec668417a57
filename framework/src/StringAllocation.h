// Bookkeeping of the string buffers: how many are alive, and the test seam that refuses one.
#pragma once

namespace fw {

// True when the calling thread's refusal countdown says this allocation is to fail.
bool allocationRefused() noexcept;
// One buffer more (+1) or fewer (-1) alive.
void countBuffer(int change) noexcept;

}  // namespace fw
