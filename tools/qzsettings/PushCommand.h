// push: the other half of roaming. Uploads every file of the user settings folder that
// changed here since this computer last downloaded or uploaded it, and every file that is
// only here; what changed both here and on another computer is reported, never overwritten.
// What a log-off step runs.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

int RunPush(const Invocation& invocation, Session& session);

}  // namespace qzsettings
