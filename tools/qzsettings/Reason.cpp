/*
 * Turns the thread's last recorded failure into text and appends it to a message.
 */
#include "Reason.h"

#include "qzos/LastFailure.h"

namespace qzsettings {

std::string FailureReason()
{
    return qzos::LastFailure().Text();
}

std::string WithReason(const std::string& message)
{
    const std::string reason = FailureReason();
    return reason.empty() ? message : message + ": " + reason;
}

}  // namespace qzsettings
