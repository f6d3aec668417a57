// init: prepares the database, and on request bounds each role to its own settings.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

// Refuses --admin-role without --per-user-access, by throwing StartError.
void CheckInit(const Invocation& invocation);

// Says that the tables are ready (the session made them when it opened the database); with
// --per-user-access turns the mode on (qzstore/PerUserAccess.h) and prints what it did.
// Exit status 1 with the database's reason when the mode cannot be turned on.
int RunInit(const Invocation& invocation, Session& session);

}  // namespace qzsettings
