/*
 * Builds, formats and prefixes failure statuses.
 */
#include "qzos/Status.h"

#include <cstring>

namespace qzos {

Status Status::FromErrno(std::string what, int errorNumber)
{
    return Status(std::move(what), std::strerror(errorNumber), errorNumber);
}

std::string Status::Text() const
{
    // A colon joins the parts only when both are non-empty; "cannot open x" with an empty reason
    // stays "cannot open x".
    if (m_reason.empty() || m_what.empty()) return m_what + m_reason;
    return m_what + ": " + m_reason;
}

Status& Status::Within(const std::string& context)
{
    // Only failures gain context: "read" within "load" becomes "load: read".
    if (m_failed) m_what = m_what.empty() ? context : context + ": " + m_what;
    return *this;
}

}  // namespace qzos
