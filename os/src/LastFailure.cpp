/*
 * Keeps one failure per thread: RecordFailure stores only failed statuses, so a success never
 * erases it; only ClearLastFailure does.
 */
#include "qzos/LastFailure.h"

namespace qzos {

namespace {

thread_local Status t_lastFailure;

}  // namespace

void RecordFailure(const Status& failure)
{
    if (!failure.Ok()) t_lastFailure = failure;
}

const Status& LastFailure()
{
    return t_lastFailure;
}

void ClearLastFailure()
{
    t_lastFailure = Status();
}

}  // namespace qzos
