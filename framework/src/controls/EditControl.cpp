/*
 * Implements the Edit window class: the window's own text is the contents, and two extra-byte
 * slots hold the selection start and end, with start never above end. EM_SETSEL and WM_SETTEXT go
 * through select, which clamps both ends to the text length. WM_CHAR edits the text and moves the
 * caret, and WM_PAINT draws a framed box. editClass reserves the two slots that the other
 * functions read.
 */
#include "EditControl.h"

#include <algorithm>
#include <string>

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
    // An end of -1 or past the text selects to the end: on "hello", EM_SETSEL(0, -1) gives 0..5,
    // and EM_SETSEL(4, 2) is stored as 2..4.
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
    // The return value packs each end into 16 bits, so ends above 0xFFFF show only through the
    // DWORD outputs.
    return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

// A typed character replaces the selection; Backspace removes it, or the byte before the
// caret when nothing is selected. Other control characters change nothing.
void typeCharacter(HWND window, unsigned char character)
{
    if (character < ' ' && character != '\b') return;
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, 0);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    // Drops the terminator that GetWindowTextA wrote into the extra byte.
    text.pop_back();
    auto start = static_cast<std::size_t>(GetWindowLongPtrA(window, kStart));
    auto end = static_cast<std::size_t>(GetWindowLongPtrA(window, kEnd));
    // Backspace with a bare caret widens the range to the byte before it; at position 0 the range
    // stays empty and nothing is removed.
    if (character == '\b' && start == end && start > 0) --start;
    std::string typed = character == '\b' ? "" : std::string(1, static_cast<char>(character));
    text.replace(start, end - start, typed);
    // Goes straight to DefWindowProcA, because WM_SETTEXT through editProcedure would reset the
    // selection to 0 before the caret is placed.
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    auto caret = static_cast<LONG_PTR>(start + typed.size());
    SetWindowLongPtrA(window, kStart, caret);
    SetWindowLongPtrA(window, kEnd, caret);
    InvalidateRect(window, nullptr, TRUE);
}

// A white box with a grey frame and the text.
void paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH frame = CreateSolidBrush(RGB(100, 100, 100));
    HBRUSH inside = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &client, frame);
    // Shrinking by one on each side leaves a one-pixel grey frame around the white fill.
    InflateRect(&client, -1, -1);
    FillRect(dc, &client, inside);
    DeleteObject(frame);
    DeleteObject(inside);
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, 0);
    int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 3, 2, text.c_str(), length);
    EndPaint(window, &paint);
}

LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case EM_GETSEL:
            return selection(window, wParam, lParam);
        case EM_SETSEL:
            select(window, static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_CHAR:
            typeCharacter(window, static_cast<unsigned char>(wParam));
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_SETTEXT: {
            LRESULT answer = DefWindowProcA(window, message, wParam, lParam);
            // The new text may be shorter than the old selection, so the selection is reset to
            // 0..0 to keep both ends inside it.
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
    // Room for the two selection slots at kStart and kEnd.
    description.cbWndExtra = 2 * sizeof(LONG_PTR);
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = WC_EDITA;
    return description;
}

}  // namespace fw
