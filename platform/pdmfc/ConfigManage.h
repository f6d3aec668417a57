// The client framework's configuration manager. It keeps nothing of its own, so copies
// have nothing to copy and assignment does nothing.
#pragma once

#include "fw/Export.h"

class QZ_MODULE_API CQZPDMConfigManage {
public:
    CQZPDMConfigManage();
    // Has nothing to copy.
    CQZPDMConfigManage(const CQZPDMConfigManage& other);
    // Does nothing and returns this object.
    CQZPDMConfigManage& operator=(const CQZPDMConfigManage& other);
    virtual ~CQZPDMConfigManage();
};
