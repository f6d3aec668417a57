// The member of CRegistry that the module carries: the default root.
#include "pdmfc/Registry.h"

CRegistry::CRegistry() : CRegistry(HKEY_LOCAL_MACHINE) {}
