// The message box handler used while the host has installed none; internal to the framework.
#pragma once

#include "fw/CString.h"
#include "fw/Win32Types.h"

namespace fw {

// Asks on the terminal when standard input and standard error are terminals; otherwise
// writes the caption and text to standard error and returns `questionAnswer` for a Yes/No
// question, IDCANCEL for OK/Cancel and IDOK for a plain message.
int defaultMessageBox(const CString& text, const CString& caption, UINT style, int questionAnswer);

}  // namespace fw
