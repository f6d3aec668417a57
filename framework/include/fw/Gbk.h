// GBK text at the edges. All text inside the project is GBK bytes; these convert it to and
// from UTF-8 where it meets the OS, the terminal and the database. Invalid input is an
// error, never repaired: the functions return false and leave `out` unchanged.
//
// The code page is the host's 936 (GBK), in which the single byte 0x80 is the euro sign.
// Every function throws std::runtime_error when the system has no GBK converter at all.
// A conversion counts only when converting its result back gives the input again: the
// converter's silent skips (it drops some characters GBK has no code for without an error)
// are refused as invalid input. The UTF-8 to GBK functions throw std::length_error for a
// result above INT_MAX bytes, the most a CString holds.
#pragma once

#include <string>
#include <string_view>

#include "fw/CString.h"
#include "fw/Export.h"

// UTF-8 to GBK. Fails on invalid UTF-8 and on characters that GBK cannot represent.
QZFW_API bool Utf8ToGbk(std::string_view utf8, CString& out);

// GBK to UTF-8. Fails on byte sequences that are not valid GBK.
QZFW_API bool GbkToUtf8(std::string_view gbk, std::string& out);

// True when `text` is a valid GBK byte sequence (plain ASCII always is).
QZFW_API bool IsValidGbk(std::string_view text);

// Forms for callers that report a bad conversion as an exception: both throw
// std::invalid_argument naming the first offending byte's offset.
///@{
QZFW_API std::string GbkToUtf8OrThrow(const CString& gbk);
QZFW_API CString Utf8ToGbkOrThrow(std::string_view utf8);
///@}
