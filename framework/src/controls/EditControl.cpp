#include "EditControl.h"

#include <algorithm>

namespace fw {

namespace {

// The selection is kept in the window's extra bytes: start at 0, end at 8.
constexpr int kStart = 0;
constexpr int kEnd = sizeof(LONG_PTR);

void select(HWND window, LONG_PTR start, LONG_PTR end)
{
    LONG_PTR length = GetWindowTextLengthA(window);
    // A start of -1 drops the selection and leaves the caret where it was.
    if (start < 0) start = end = GetWindowLongPtrA(window, kEnd);
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    SetWindowLongPtrA(window, kStart, std::min(start, end));
    SetWindowLongPtrA(window, kEnd, std::max(start, end));
}

LRESULT selection(HWND window, WPARAM startOut, LPARAM endOut)
{
    auto start = static_cast<DWORD>(GetWindowLongPtrA(window, kStart));
    auto end = static_cast<DWORD>(GetWindowLongPtrA(window, kEnd));
    if (startOut != 0) *reinterpret_cast<DWORD*>(startOut) = start;
    if (endOut != 0) *reinterpret_cast<DWORD*>(endOut) = end;
    return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case EM_GETSEL:
            return selection(window, wParam, lParam);
        case EM_SETSEL:
            select(window, static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_SETTEXT: {
            LRESULT answer = DefWindowProcA(window, message, wParam, lParam);
            select(window, 0, 0);
            InvalidateRect(window, nullptr, TRUE);
            return answer;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

WNDCLASSA editClass()
{
    WNDCLASSA description{};
    description.lpfnWndProc = editProcedure;
    description.cbWndExtra = 2 * sizeof(LONG_PTR);
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = WC_EDITA;
    return description;
}

}  // namespace fw
