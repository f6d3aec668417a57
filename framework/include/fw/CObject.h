// CObject: the root of the framework's object classes. It carries nothing but a virtual
// destructor, so that an object held through a CObject pointer is destroyed as what it is.
#pragma once

#include "fw/Export.h"

class QZFW_API CObject {
public:
    virtual ~CObject();

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
