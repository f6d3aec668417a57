// The system's settings for input, at the platform's defaults.
#include "fw/Windows.h"

int GetSystemMetrics(int index)
{
    switch (index) {
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            // Double-click slop is 4 pixels each way, and scroll bars are 17 wide. Any other index
            // gives 0.
            return 4;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
    }
    return 0;
}

UINT GetDoubleClickTime()
{
    return 500;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT)
{
    // The value must point at a UINT, which receives 3 lines per wheel notch.
    if (action != SPI_GETWHEELSCROLLLINES || value == nullptr) return FALSE;
    *static_cast<UINT*>(value) = 3;
    return TRUE;
}
