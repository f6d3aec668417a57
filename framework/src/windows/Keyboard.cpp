// The keyboard: focus, the keys held, and the characters keys type.
#include <array>
#include <unordered_map>

#include "Input.h"
#include "Window.h"

namespace fw {

namespace {

// Per-thread keyboard state. The focus handle can outlive its window, so its readers check
// IsWindow. The held table is indexed by virtual-key code 0 to 255.
struct Keyboard {
    HWND focus = nullptr;
    std::array<bool, 256> held{};
    // TranslateMessage uses a character remembered here for a key-down's exact key data before it
    // falls back to characterOfKey.
    std::unordered_map<LPARAM, unsigned char> typed;  // key data of a WM_KEYDOWN -> its character
};

thread_local Keyboard t_keyboard;

// The character a posted key without a display's character types, or 0.
unsigned char characterOfKey(UINT virtualKey)
{
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Letter virtual keys are uppercase ASCII, so an unshifted letter adds 32: 'A' (65) gives 97,
    // 'a'. Shift comes from the held table through GetKeyState.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<unsigned char>(shift ? virtualKey : virtualKey + 32);
    if (virtualKey >= '0' && virtualKey <= '9') return static_cast<unsigned char>(virtualKey);
    switch (virtualKey) {
        case VK_SPACE:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_BACK:
        case VK_TAB:
            // These virtual-key codes equal their ASCII characters: space 32, return 13, escape
            // 27, backspace 8, tab 9.
            return static_cast<unsigned char>(virtualKey);
    }
    return 0;
}

}  // namespace

void setKeyHeld(UINT virtualKey, bool held)
{
    // Codes of 256 or more are ignored without error.
    if (virtualKey < t_keyboard.held.size()) t_keyboard.held[virtualKey] = held;
}

void rememberTypedCharacter(LPARAM keyData, unsigned char character)
{
    // A zero character drops the remembered entry, so that key data falls back to characterOfKey
    // again.
    if (character == 0)
        t_keyboard.typed.erase(keyData);
    else
        t_keyboard.typed[keyData] = character;
}

}  // namespace fw

HWND SetFocus(HWND window)
{
    if (window != nullptr && !IsWindow(window)) return nullptr;
    HWND previous = fw::t_keyboard.focus;
    // Setting the focus it already has sends no messages.
    if (previous == window) return previous;
    // The focus is stored before either message is sent, so handlers calling GetFocus already see
    // the new window.
    fw::t_keyboard.focus = window;
    if (IsWindow(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    HWND focus = fw::t_keyboard.focus;
    return IsWindow(focus) ? focus : nullptr;
}

SHORT GetKeyState(int virtualKey)
{
    bool held = virtualKey >= 0 && static_cast<std::size_t>(virtualKey) < fw::t_keyboard.held.size() &&
                fw::t_keyboard.held[static_cast<std::size_t>(virtualKey)];
    // Only the high "held" bit is ever reported; no toggle bit is kept.
    return static_cast<SHORT>(held ? 0x8000 : 0);
}

BOOL TranslateMessage(const MSG* message)
{
    if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
    auto remembered = fw::t_keyboard.typed.find(message->lParam);
    unsigned char character = remembered != fw::t_keyboard.typed.end()
                                  ? remembered->second
                                  : fw::characterOfKey(static_cast<UINT>(message->wParam));
    if (character == 0) return FALSE;
    // The character goes to the same window with the same key data; a failed post (window gone)
    // answers FALSE.
    return PostMessageA(message->hwnd, WM_CHAR, character, message->lParam);
}
