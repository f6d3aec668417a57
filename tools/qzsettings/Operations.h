// The commands that run the settings manager's operations. Each prints its outcome in one
// line, on standard output when the operation's result is 1 and on standard error when it
// is 0, and returns the exit status.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

int RunUpload(const Invocation& invocation, Session& session);
int RunDownload(const Invocation& invocation, Session& session);
int RunMark(const Invocation& invocation, Session& session);
int RunUnmark(const Invocation& invocation, Session& session);
int RunCheck(const Invocation& invocation, Session& session);
int RunRemove(const Invocation& invocation, Session& session);
int RunSync(const Invocation& invocation, Session& session);

// download: --to needs a FILE_PATH_NAME.
void CheckDownload(const Invocation& invocation);
// remove: exactly one of FILE_PATH_NAME and --all.
void CheckRemove(const Invocation& invocation);

}  // namespace qzsettings
