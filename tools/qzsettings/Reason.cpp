#include "Reason.h"

#include "QZDBConnection.h"
#include "QZSaveFile.h"

std::string FailureReason()
{
    std::string transfer = CQZSaveFileToDB::LastFailure();
    return transfer.empty() ? CQZDBConnect::LastError() : transfer;
}

std::string WithReason(const std::string& message)
{
    const std::string reason = FailureReason();
    return reason.empty() ? message : message + ": " + reason;
}
