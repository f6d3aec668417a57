// Whether the downloads of this thread leave flushing to their caller (CQZDeferredFlush).
#pragma once

namespace qzsave {

// True while a CQZDeferredFlush lives on this thread.
bool FlushIsDeferred();

}  // namespace qzsave
