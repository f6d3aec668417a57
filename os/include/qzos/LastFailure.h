// The last failure of each thread: the one place where this project's libraries leave why a
// call failed, for callers whose interface answers only yes or no (0 or 1, an empty value).
//
// The rule: a failure replaces the one kept before it, and nothing else changes what is kept
// except ClearLastFailure. A call that succeeds leaves it alone, because the calls that follow
// a failure (a count that checks what a refused write left, the removal of a half-made row)
// usually succeed, and must not hide why the work failed. Whoever starts a piece of work whose
// failure it will explain (each operation of the settings manager does) clears it first, so
// that what it reads afterwards belongs to that work.
#pragma once

#include "qzos/Export.h"
#include "qzos/Status.h"

namespace qzos {

// Keeps `failure` as this thread's last failure; an ok status is ignored.
QZOS_API void RecordFailure(const Status& failure);

// This thread's last failure since the last clear; ok when there was none. The reference
// stays valid until the next RecordFailure or ClearLastFailure on this thread.
QZOS_API const Status& LastFailure();

// Forgets this thread's last failure.
QZOS_API void ClearLastFailure();

}  // namespace qzos
