// Status: how a call of this project's own code ended. Ok, or a failure that says what failed
// ("cannot open /x/a.ini"), the system's or the database's reason ("Permission denied") and
// the errno value when the system gave one. Each layer a failure passes through may put what
// it was doing in front ("cannot read the local file: cannot open /x/a.ini").
#pragma once

#include <string>
#include <utility>

namespace qzos {

// Offered to the other libraries as QZOS_API does, spelled as a standard attribute so that it
// can stand beside nodiscard: a status that is dropped unread is a failure nobody hears of.
class [[nodiscard, gnu::visibility("default")]] Status
{
public:
    // Ok.
    Status() = default;
    // A failure: `what` failed because of `reason`; `errorNumber` is the errno value, or 0
    // when the reason is not the system's (a database's message, a refused argument).
    Status(std::string what, std::string reason, int errorNumber = 0)
        : m_failed(true), m_what(std::move(what)), m_reason(std::move(reason)), m_errno(errorNumber)
    {
    }
    // The failure `what` of a system call that set `errorNumber`; its reason is the system's
    // text for that number.
    static Status FromErrno(std::string what, int errorNumber);

    bool Ok() const
    {
        return !m_failed;
    }
    const std::string& What() const
    {
        return m_what;
    }
    const std::string& Reason() const
    {
        return m_reason;
    }
    int Errno() const
    {
        return m_errno;
    }

    // What failed and why, as one line: "<what>: <reason>", or what alone when there is no
    // reason. Empty for ok.
    std::string Text() const;

    // Puts `context` ("cannot start the upload") in front of what failed; ok stays ok.
    Status& Within(const std::string& context);

private:
    bool m_failed = false;
    std::string m_what;
    std::string m_reason;
    int m_errno = 0;
};

}  // namespace qzos
