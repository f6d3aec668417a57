// What window creation asks of the thread's hooks.
#pragma once

#include "fw/Windows.h"

namespace fw {

// Runs the thread's WH_CBT hooks for a window that exists but has had no message yet;
// true when one of them refuses the window.
bool hooksRefuseWindow(HWND window, CREATESTRUCTA& create);

}  // namespace fw
