// The early refusal of per-user access: a role bound to its own settings is stopped before
// the command sends any statement for another user.
#pragma once

namespace qzsettings {

struct Command;
class Session;

// Throws StartError when the database is in per-user access, the connected role is no
// administrator, and the command would work on the settings of a user other than the one
// named like the role; also when the database cannot say whether it is. Does nothing for
// init, which works on no user's settings.
void RefuseOthersSettings(const Command& command, const Session& session);

}  // namespace qzsettings
