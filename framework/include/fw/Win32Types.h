// The handful of Win32 type names and constants that the module and its helpers are written
// with. They keep their Windows widths: LONG and DWORD are 32 bits here too.
#pragma once

#include <cstdint>

// A truth value: nonzero is true (not only TRUE), 0 is false.
typedef int BOOL;
// Unsigned integers of 8, 16 and 32 bits, and the signed 32-bit LONG.
///@{
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::int32_t LONG;
///@}
// A colour, 0x00BBGGRR (see RGB in fw/WinGdi.h).
typedef std::uint32_t COLORREF;
// One byte of 8-bit text (GBK), and pointers to such text, zero-terminated.
///@{
typedef char CHAR;
typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef char* LPTSTR;
///@}
// Opaque handles: of an object of the system, of a module, of a window. Null is no object.
///@{
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef void* HWND;
///@}
// A message's two parameters and its result, each as wide as a pointer.
///@{
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
///@}

// The BOOL values that functions answer.
///@{
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
///@}

// Longest path the Win32 calls accept, the terminating zero included.
constexpr int MAX_PATH = 260;
