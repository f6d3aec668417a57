// The copy operations of CFileName. Callers of the module use them too, so this file is
// built into the module as well as into the framework library.
#include "QZPDMFC.h"

CFileName::CFileName(const CFileName& other) = default;

CFileName& CFileName::operator=(const CFileName& other) = default;
