// String comparisons of the Win32 API and the platform runtime library.
//
// All three read zero-terminated GBK text. A GBK double-byte character is a lead byte
// 0x81-0xFE followed by a trail byte 0x40-0x7E or 0x80-0xFE; any other byte of 0x80 or
// above (a lead byte without a valid trail, 0x80, 0xFF) stands alone as a stray byte.
// A null pointer reads as the empty string. Results are -1, 0 or 1.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

// Locale-style comparison of two GBK strings, case-sensitive. The collation is one fixed
// order, the same on every machine and in every process:
//
//  1. Strings are compared character by character on a primary weight; the first
//     difference decides, and a string that is a prefix of the other sorts first.
//     Primary weights, lowest first:
//       - ASCII bytes that are neither letters nor digits (controls, space, punctuation,
//         symbols), among themselves in byte order: space ! " # ... / : ; ... @ [ ... ` { ... ~;
//       - digits 0 to 9, character by character (not as numbers: "10" sorts before "9");
//       - letters a to z, each letter's two cases sharing one primary weight;
//       - GBK double-byte characters in order of their code (lead byte, then trail byte):
//         the full-width symbols of rows 0xA1-0xA9 before the hanzi, and the common hanzi
//         (0xB0A1-0xD7F9) in the pinyin order of their codes;
//       - stray bytes, in byte order.
//     Punctuation is never ignored: "co-op" differs from "coop" at the dash.
//  2. Only when every primary weight matches does case decide: at the first letter whose
//     case differs, the lower-case one sorts first ("abc" < "Abc" < "abD").
//
// So the result is 0 only for byte-equal strings, and the order is total and transitive:
// safe for any sort.
QZFW_API int lstrcmpA(LPCSTR a, LPCSTR b);
// The same order with case never deciding: 0 for strings that differ only in the case of
// their letters ("abc" and "ABC").
QZFW_API int lstrcmpiA(LPCSTR a, LPCSTR b);

// Multibyte-aware exact comparison of GBK strings. Double-byte characters compare as units;
// since every lead byte ranks above every single-byte character, that is the order of the
// unsigned bytes.
QZFW_API int _mbscmp(const unsigned char* a, const unsigned char* b);
// As _mbscmp, ignoring the case of single-byte ASCII letters (letters are compared as lower
// case). Trail bytes of double-byte characters are compared exactly, even where they fall
// in the range of ASCII letters.
QZFW_API int _mbsicmp(const unsigned char* a, const unsigned char* b);
