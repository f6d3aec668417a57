// Pictures of windows, so that a person or a test can look at what a window paints.
#pragma once

#include "fw/Export.h"
#include "fw/Windows.h"

// A new bitmap of the window's client size, white, onto which the window painted itself
// for WM_PRINTCLIENT (PRF_CLIENT | PRF_ERASEBKGND). The caller owns it (DeleteObject).
// Null for a stale handle or an empty client area.
QZFW_API HBITMAP QzRenderWindow(HWND window);
// Writes a bitmap as a PNG file; 0 when the bitmap is stale or the file cannot be written.
QZFW_API BOOL QzSaveBitmapPng(HBITMAP bitmap, LPCSTR path);
