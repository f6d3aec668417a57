// How long a statement waits for a lock that another connection holds: QZ_LOCK_TIMEOUT
// seconds, 30 by default, on every backend. A statement that runs out of it fails, and its
// message says that it gave up waiting for a lock.
#pragma once

#include <string>

namespace qzdb {

// The limit in force, read from QZ_LOCK_TIMEOUT when the variable is set and not empty.
// False with the reason in `error` when its value is not a whole number of seconds from 1
// to kMaxLockTimeout.
bool LockTimeoutSeconds(int& seconds, std::string& error);

inline constexpr int kMaxLockTimeout = 86400;

// What a failure for want of a lock adds to the database's message.
std::string LockTimeoutReason();

}  // namespace qzdb
