// history and restore: the earlier versions of a stored file, which an overwrite or a
// removal keeps in the table UserSettingsHistory, and making one of them current again.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

int RunHistory(const Invocation& invocation, Session& session);
int RunRestore(const Invocation& invocation, Session& session);

// restore: --version must be a positive whole number.
void CheckRestore(const Invocation& invocation);

}  // namespace qzsettings
