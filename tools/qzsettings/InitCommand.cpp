/*
 * Runs init. CheckInit refuses --admin-role given alone before the database is touched. RunInit
 * then either just reports the database ready, or turns on per-user access and prints the
 * library's report line by line.
 */
#include "InitCommand.h"

#include <algorithm>
#include <cstdio>

#include "Invocation.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StartError.h"
#include "Text.h"
#include "qzstore/PerUserAccess.h"

namespace qzsettings {

void CheckInit(const Invocation& invocation)
{
    if (invocation.settings.adminRole && !invocation.settings.perUserAccess)
        throw StartError("--admin-role names the administrators of per-user access: give --per-user-access too");
}

int RunInit(const Invocation& invocation, Session& session)
{
    if (!invocation.settings.perUserAccess) {
        std::printf("%s\n", Escaped("the table UserSettings is ready in " + session.Database()).c_str());
        return 0;
    }
    // Without --admin-role, kDefaultAdminRole names the administrators.
    const std::string admin = invocation.settings.adminRole.value_or(kDefaultAdminRole);
    std::string report;
    std::string error;
    if (!QZTurnOnPerUserAccess(*CQZDBConnect::GetCurDBConnect()->Backend(), admin, report, error)) {
        std::fprintf(stderr, "qzsettings: per-user access is not on in %s: %s\n", Escaped(session.Database()).c_str(),
                     Escaped(error).c_str());
        return 1;
    }
    // The report names users as stored: each line is printed with its control characters escaped.
    for (std::size_t start = 0; start < report.size();) {
        // For "a\nb" this prints "a" then "b"; a final line break ends the loop without an empty
        // extra line, and an empty report prints nothing.
        const std::size_t end = std::min(report.find('\n', start), report.size());
        std::printf("%s\n", Escaped(report.substr(start, end - start)).c_str());
        start = end + 1;
    }
    return 0;
}

}  // namespace qzsettings
