#include "fw/CObject.h"

// Defined here so that the class's virtual table lives in the framework library alone.
CObject::~CObject() = default;
