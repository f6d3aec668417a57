// BSTR: the platform's counted string of 16-bit characters. The characters are preceded by
// their length in bytes (a 32-bit count) and followed by a zero character; a BSTR points at
// the first character, so it reads as a zero-terminated string too. A null BSTR is an empty
// string. A BSTR belongs to whoever allocated it until SysFreeString.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

// A 16-bit character (UTF-16 code unit), a BSTR, and a pointer to constant 16-bit text.
///@{
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;
///@}

// A new BSTR holding the zero-terminated text; null for null text or when memory runs out.
QZFW_API BSTR SysAllocString(LPCOLESTR text);
// A new BSTR of `length` characters copied from `text` (left zero when `text` is null).
QZFW_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Frees a BSTR; null is allowed.
QZFW_API void SysFreeString(BSTR text);
// The characters of a BSTR (0 for null), by its count, so zero characters inside count too.
QZFW_API UINT SysStringLen(BSTR text);
