/*
 * Maps X keysyms to the platform's virtual-key codes for the key events. Letters, digits, keypad
 * digits and function keys are found by range arithmetic, and everything else by a linear scan of
 * a pair table. A keysym with no code gives 0, and the event translation then drops the key.
 */
#include "KeyCodes.h"

#include <X11/keysym.h>

namespace fw {

namespace {

struct KeyPair {
    KeySym symbol;
    UINT virtualKey;
};

// Keys other than letters, digits and function keys. The keypad's keys give the codes the
// platform gives them, with Num Lock off for the moving keys.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_KP_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    // The punctuation keys of a US keyboard, shifted or not, as the platform's OEM codes.
    {XK_semicolon, 0xBA},
    {XK_colon, 0xBA},
    {XK_equal, 0xBB},
    {XK_plus, 0xBB},
    {XK_comma, 0xBC},
    {XK_less, 0xBC},
    {XK_minus, 0xBD},
    {XK_underscore, 0xBD},
    {XK_period, 0xBE},
    {XK_greater, 0xBE},
    {XK_slash, 0xBF},
    {XK_question, 0xBF},
    {XK_grave, 0xC0},
    {XK_asciitilde, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_braceleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bar, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_braceright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_quotedbl, 0xDE},
};

}  // namespace

UINT virtualKeyOf(KeySym symbol)
{
    // Virtual keys name keys, not characters, so lowercase letters give the uppercase code. For
    // example, XK_c gives 'C'.
    if (symbol >= XK_a && symbol <= XK_z) return static_cast<UINT>('A' + (symbol - XK_a));
    // Uppercase letter and digit keysyms equal their ASCII codes, which are also their virtual-key
    // codes.
    if (symbol >= XK_A && symbol <= XK_Z) return static_cast<UINT>(symbol);
    if (symbol >= XK_0 && symbol <= XK_9) return static_cast<UINT>(symbol);
    // Keypad digits, as reported with Num Lock on, map by offset. For example, XK_KP_3 gives
    // VK_NUMPAD0 + 3.
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (symbol - XK_KP_0));
    // F1 to F24 run contiguously in both code sets. For example, XK_F5 gives VK_F1 + 4.
    if (symbol >= XK_F1 && symbol <= XK_F24) return static_cast<UINT>(VK_F1 + (symbol - XK_F1));
    // Several keysyms share one code, and the first matching pair wins.
    for (const KeyPair& pair : kKeys)
        if (pair.symbol == symbol) return pair.virtualKey;
    return 0;
}

}  // namespace fw
