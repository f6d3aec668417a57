// Progress of long transfers, shown on one line of standard error while it is a terminal.
// Without a terminal nothing is shown.
#pragma once

namespace qzsettings {

class TerminalProgress {
public:
    // Starts reporting the transfers of the file-transfer library, when standard error is a
    // terminal. The line is cleared and reporting stops when the object goes.
    TerminalProgress();
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
};

// Clears the progress line, if one is shown, so that a message can take its place.
void ClearProgressLine();

}  // namespace qzsettings
