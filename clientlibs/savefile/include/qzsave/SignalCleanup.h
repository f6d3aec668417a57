// Removal of the temporary files of downloads in progress, and of any other temporary file a
// program of the client watches, when SIGTERM or SIGINT ends the process.
//
// The first watched file installs a handler for each of the two signals whose disposition
// is still the default (ending the process); a host that handles or ignores a signal itself
// keeps its own disposition. The handler removes every watched file, then ends the process
// by the same signal, as the default would have. What a signal that cannot be caught
// (SIGKILL) leaves behind is removed by a later download into the same folder.
#pragma once

#include <signal.h>

#include <string>

#include "fw/Export.h"

// Watches the temporary file at `path` until UnwatchTemporary. Returns the ticket for that,
// or -1 when the file cannot be watched (too many at once, or too long a path).
QZ_VISIBLE int WatchTemporary(const std::string& path);

// Stops watching; -1 is ignored.
QZ_VISIBLE void UnwatchTemporary(int ticket);

// Holds SIGTERM and SIGINT back on the calling thread while it lives, so that a temporary
// file is never created without being watched: create it and watch it while one lives. A
// signal that arrives meanwhile is delivered when the object goes.
class QZ_VISIBLE EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t m_previous;  // the thread's signal mask before
};
