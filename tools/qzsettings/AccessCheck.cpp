/*
 * Stops a command before it touches another user's settings when the connection's role is bound to
 * one user's settings. QZBoundRole asks the database which role the connection is bound to. The
 * init command, and a session with no user name, skip the question.
 */
#include "AccessCheck.h"

#include <cstring>

#include "Command.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StartError.h"
#include "qzstore/PerUserAccess.h"

namespace qzsettings {

void RefuseOthersSettings(const Command& command, const Session& session)
{
    const std::string user = session.UserName();
    if (std::strcmp(command.name, "init") == 0 || user.empty()) return;
    std::string role;
    std::string error;
    if (!QZBoundRole(*CQZDBConnect::GetCurDBConnect()->Backend(), role, error))
        throw StartError("cannot tell whether the database bounds this connection to one user's settings: " + error);
    // An empty role means no bound role, so any user passes; a bound role passes only for its own
    // name.
    if (role.empty() || role == user) return;
    throw StartError("cannot work on " + user + "'s settings: connected as " + role + ", who may work only on " + role +
                     "'s settings");
}

}  // namespace qzsettings
