// The system's "Edit" class: a single-line edit control that keeps its text (as any window
// does) and a selection, answering EM_GETSEL and EM_SETSEL.
#pragma once

#include "fw/Windows.h"

namespace fw {

WNDCLASSA editClass();

}  // namespace fw
