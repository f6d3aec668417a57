#include "LockTimeout.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace qzdb {

namespace {

constexpr int kDefaultSeconds = 30;

}  // namespace

bool LockTimeoutSeconds(int& seconds, std::string& error)
{
    const char* text = std::getenv("QZ_LOCK_TIMEOUT");
    seconds = kDefaultSeconds;
    if (text == nullptr || *text == '\0') return true;
    const char* end = text + std::strlen(text);
    auto parsed = std::from_chars(text, end, seconds);
    if (parsed.ec == std::errc() && parsed.ptr == end && seconds >= 1 && seconds <= kMaxLockTimeout) return true;
    error = "QZ_LOCK_TIMEOUT is '" + std::string(text) + "', not a whole number of seconds from 1 to " +
            std::to_string(kMaxLockTimeout);
    return false;
}

std::string LockTimeoutReason()
{
    return "gave up waiting for a lock that another connection holds; QZ_LOCK_TIMEOUT sets how many seconds to "
           "wait, " +
           std::to_string(kDefaultSeconds) + " by default";
}

}  // namespace qzdb
