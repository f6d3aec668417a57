// MessageBoxA, routed to a handler that the host installs.
//
// The default handler asks on the terminal when standard input and standard error are
// terminals; otherwise it writes the caption and the text to standard error in UTF-8 and
// gives the configured answer to a Yes/No question (IDNO unless set otherwise), IDCANCEL for
// OK/Cancel (so that nothing goes ahead unasked) and IDOK for a plain message.
#pragma once

#include <functional>

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

// The buttons a box offers (the bits under MB_TYPEMASK), ORed with at most one icon.
///@{
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_TYPEMASK = 0x0000000F;
///@}

// The answers: the button the user pressed.
///@{
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
///@}

// text and caption are GBK; the handler returns the answer (IDOK, IDYES, IDNO, ...).
using MessageBoxHandler = std::function<int(HWND owner, const CString& text, const CString& caption, UINT style)>;

// Shows `text` under `caption` (both GBK) with the buttons and icon of `style`, through the
// installed handler (see above); answers the button pressed. `owner` may be null.
QZFW_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// Installs `handler` for every later MessageBoxA; an empty handler restores the default.
// Returns the previous handler.
QZFW_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer the default handler gives to a question when no terminal can ask it
// (IDNO unless set otherwise). An answer that is not a button of the question counts as IDNO.
QZFW_API void SetDefaultQuestionAnswer(int answer);
