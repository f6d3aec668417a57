// String comparisons of the Win32 API and the platform runtime library.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

// Locale-style comparison of two GBK strings; negative, zero or positive. The collation is
// fixed and documented with its implementation (see TextCompare.cpp).
QZFW_API int lstrcmpA(LPCSTR a, LPCSTR b);

// Multibyte-aware exact comparison of GBK strings (double-byte characters are compared as
// units); negative, zero or positive.
QZFW_API int _mbscmp(const unsigned char* a, const unsigned char* b);
// As _mbscmp, ignoring the case of ASCII letters (never of double-byte characters).
QZFW_API int _mbsicmp(const unsigned char* a, const unsigned char* b);
