// Whether the downloads of this thread leave flushing to their caller (CQZDeferredFlush).
#pragma once

// True while a CQZDeferredFlush lives on this thread.
bool FlushIsDeferred();
