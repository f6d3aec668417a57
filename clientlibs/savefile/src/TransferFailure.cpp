#include "TransferFailure.h"

#include <utility>

#include "QZSaveFile.h"

namespace {

thread_local std::string t_lastFailure;

}  // namespace

void RecordTransferFailure(std::string reason)
{
    t_lastFailure = std::move(reason);
}

std::string CQZSaveFileToDB::LastFailure()
{
    return t_lastFailure;
}
