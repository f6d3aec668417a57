// Removal of the temporary files of downloads in progress when SIGTERM or SIGINT ends the
// process.
//
// The first watched file installs a handler for each of the two signals whose disposition
// is still the default (ending the process); a host that handles or ignores a signal itself
// keeps its own disposition. The handler removes every watched file, then ends the process
// by the same signal, as the default would have. What a signal that cannot be caught
// (SIGKILL) leaves behind is removed by a later download into the same folder.
#pragma once

#include <string>

// Watches the temporary file at `path` until UnwatchTemporary. Returns the ticket for that,
// or -1 when the file cannot be watched (too many at once, or too long a path).
int WatchTemporary(const std::string& path);

// Stops watching; -1 is ignored.
void UnwatchTemporary(int ticket);
