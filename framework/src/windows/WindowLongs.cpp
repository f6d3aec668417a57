// The window longs: procedure, instance, parent, id, styles, user data and extra bytes.
#include <cstring>

#include "Window.h"

namespace fw {

namespace {

// The extra bytes at `offset` when a whole LONG_PTR fits there, else null.
unsigned char* extraSlot(Window& window, int index)
{
    // With 16 extra bytes and an 8-byte LONG_PTR, index 8 fits and index 9 does not. Negative
    // indexes that none of the named longs cover are refused.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window.extra.size()) return nullptr;
    return window.extra.data() + index;
}

LONG_PTR readLong(Window& window, int index)
{
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window.procedure);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window.instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window.parent);
        case GWLP_ID:
            return window.id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window.style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(window.exStyle);
        case GWLP_USERDATA:
            return window.userData;
    }
    LONG_PTR value = 0;
    // An unreadable index reads as 0, the same as a stored zero.
    if (unsigned char* slot = extraSlot(window, index)) std::memcpy(&value, slot, sizeof value);
    return value;
}

// Stores the value; false for an index that cannot be written.
bool writeLong(Window& window, int index, LONG_PTR value)
{
    // GWLP_HWNDPARENT is readable but has no case here; its negative index falls through to
    // extraSlot and is refused.
    switch (index) {
        case GWLP_WNDPROC:
            // A null procedure is refused and the old one kept.
            if (value == 0) return false;
            window.procedure = reinterpret_cast<WNDPROC>(value);
            return true;
        case GWLP_HINSTANCE:
            window.instance = reinterpret_cast<HINSTANCE>(value);
            return true;
        case GWLP_ID:
            window.id = static_cast<int>(value);
            return true;
        case GWL_STYLE:
            window.style = static_cast<DWORD>(value);
            return true;
        case GWL_EXSTYLE:
            window.exStyle = static_cast<DWORD>(value);
            return true;
        case GWLP_USERDATA:
            window.userData = value;
            return true;
    }
    unsigned char* slot = extraSlot(window, index);
    if (slot == nullptr) return false;
    // memcpy allows any offset, aligned or not.
    std::memcpy(slot, &value, sizeof value);
    return true;
}

}  // namespace

}  // namespace fw

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    fw::Window* window = fw::findWindow(handle);
    return window != nullptr ? fw::readLong(*window, index) : 0;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    fw::Window* window = fw::findWindow(handle);
    if (window == nullptr) return 0;
    // The previous value is read before writing, so it can be answered and reported in
    // WM_STYLECHANGED.
    LONG_PTR previous = fw::readLong(*window, index);
    // A refused write answers 0, the same as a previous value of 0.
    if (!fw::writeLong(*window, index, value)) return 0;
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        // STYLESTRUCT holds the old style, then the new; it is sent after the change is already
        // stored.
        STYLESTRUCT styles{static_cast<DWORD>(previous), static_cast<DWORD>(value)};
        SendMessageA(handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
    }
    return previous;
}

LONG GetWindowLongA(HWND window, int index)
{
    // The value is truncated to LONG, so handles and pointers above 32 bits lose their high bits.
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}
