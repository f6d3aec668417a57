// The member of CRegistry that the module carries: the default root.
#include "QZUserSettings/Registry.h"

CRegistry::CRegistry() : CRegistry(HKEY_LOCAL_MACHINE) {}
