// A seam for tests of what code does when memory runs out part-way.
#pragma once

#include "fw/Export.h"

// The calling thread's next `successes` CString buffer allocations succeed and the one
// after fails, throwing std::bad_alloc as when memory runs out; later ones succeed again.
// A negative count (the start) lets every allocation succeed.
QZFW_API void QzFailStringAllocationAfter(int successes);
// The CString buffers alive in the process now (the shared empty buffer not counted).
QZFW_API long QzLiveStringBuffers();
