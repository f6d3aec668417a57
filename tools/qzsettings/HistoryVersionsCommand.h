// history-versions: how many earlier versions of each stored file an overwrite or a removal
// keeps (the row HistoryVersions of the table UserSettingsOptions), shown or set.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

// Without N: prints the number in force (the default when the stored value is no number).
// With N: stores it.
int RunHistoryVersions(const Invocation& invocation, Session& session);

// history-versions: N must be a whole number from 0 to the most the database keeps.
void CheckHistoryVersions(const Invocation& invocation);

}  // namespace qzsettings
