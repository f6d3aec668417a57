// What an operation settles before its own work: the log name it works for and the
// connection it sends its statements on.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

// The current connection (owned by its library), or null when there is none, with the
// settings tables made ready in its database (qzstore/SettingsStore.h).
CQZDBConnect* SettingsConnection();

// For the operations that let an empty log name stand for the logged-on user: forgets the
// thread's last failure (qzos/LastFailure.h), so that what it holds afterwards belongs to
// this operation, replaces an empty `logName` with that user's log name, then takes the
// current connection. Returns the
// connection (owned by its library), or null when the log name is empty and nobody is logged
// on, or there is no connection; `logName` is then left as it was.
CQZDBConnect* RunPrologue(CString& logName);

}  // namespace qzmodule
