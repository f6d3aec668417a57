// An array of object pointers that callers sort; it is the framework's CObArray in every
// other respect (it owns none of the objects, adds no data and cannot be copied).
#pragma once

#include "fw/CObArray.h"
#include "fw/Export.h"

class QZ_MODULE_API CSortableObArray : public CObArray {
public:
    CSortableObArray();
    ~CSortableObArray() override;
};
