// status: how this computer's copies of the user's settings compare with what is stored,
// found by hashing the local files; nothing is downloaded.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

int RunStatus(const Invocation& invocation, Session& session);

}  // namespace qzsettings
