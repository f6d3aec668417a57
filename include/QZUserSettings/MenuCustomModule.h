// One module's entry in the client's customised menu: a plain record, assigned as one
// block of bytes.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

struct QZ_MODULE_API CMenuCustomModule {
    // Copies all four fields from `other`, byte for byte, and returns this entry. Never fails.
    CMenuCustomModule& operator=(const CMenuCustomModule& other);

    UINT m_nMenuID;              // the menu command
    UINT m_nPosition;            // where it stands in its menu
    char m_szModule[MAX_PATH];   // the module's file name, GBK
    char m_szCaption[MAX_PATH];  // the entry's text, GBK
};
