#include "DeferredFlush.h"

#include <utility>

#include "QZSaveFile.h"

namespace {

thread_local bool deferred = false;

}  // namespace

bool FlushIsDeferred()
{
    return deferred;
}

CQZDeferredFlush::CQZDeferredFlush() : m_outer(std::exchange(deferred, true)) {}

CQZDeferredFlush::~CQZDeferredFlush()
{
    deferred = m_outer;
}
