// The calling thread's window objects, by handle.
#pragma once

#include "HandleMap.h"
#include "fw/CWnd.h"

namespace fw {

HandleMap<HWND, CWnd>& windowMap();

}  // namespace fw
