// The platform's virtual-key code of an X key symbol.
#pragma once

#include <X11/X.h>

#include "fw/Windows.h"

namespace fw {

// The virtual-key code of the key symbol; 0 for a key the framework has no code for.
UINT virtualKeyOf(KeySym symbol);

}  // namespace fw
