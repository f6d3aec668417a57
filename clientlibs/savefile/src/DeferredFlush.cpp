/*
 * A per-thread flag, set while a CQZDeferredFlush lives; each one restores the value it found, so
 * nested ones unwind in order.
 */
#include "DeferredFlush.h"

#include <utility>

#include "QZSaveFile.h"

namespace {

thread_local bool deferred = false;

}  // namespace

namespace qzsave {

bool FlushIsDeferred()
{
    return deferred;
}

}  // namespace qzsave

// std::exchange sets the flag and keeps the previous value, which is false for the outermost one.
CQZDeferredFlush::CQZDeferredFlush() : m_outer(std::exchange(deferred, true)) {}

CQZDeferredFlush::~CQZDeferredFlush()
{
    deferred = m_outer;
}
