// This computer's name, as the download lists record it.
#pragma once

#include "fw/CString.h"

namespace qzmodule {

// Asks the machine information for this computer's name. Returns false when it cannot be
// had (GetInfo fails) or cannot stand in a list: an empty name would make the entry ";"
// alone, a name holding ";" would read as several entries, and one that is not valid GBK
// cannot be sent. `name` is set only on success.
bool GetMachineName(CString& name);

}  // namespace qzmodule
