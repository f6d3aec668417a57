// Why an operation of the settings manager failed, as the libraries below it recorded: the
// thread's last failure (qzos/LastFailure.h), which each operation clears when it starts and
// a later success leaves alone, so what it holds belongs to the operation that just ran.
#pragma once

#include <string>

namespace qzsettings {

// The reason, or empty when nothing failed.
std::string FailureReason();

// `message`, followed by ": " and the reason when there is one.
std::string WithReason(const std::string& message);

}  // namespace qzsettings
