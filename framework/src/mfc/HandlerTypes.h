// The handler of a message-map entry read back as the type its signature names (entries
// store every handler bit for bit as an AFX_PMSG).
#pragma once

#include <bit>

#include "fw/CWnd.h"

template <class Handler>
Handler handlerAs(const AFX_MSGMAP_ENTRY& entry)
{
    return std::bit_cast<Handler>(entry.pfn);
}
