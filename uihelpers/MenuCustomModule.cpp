/*
 * Assigns a CMenuCustomModule by copying the other object's bytes over this one.
 */
#include "QZUserSettings/MenuCustomModule.h"

#include <cstring>

CMenuCustomModule& CMenuCustomModule::operator=(const CMenuCustomModule& other)
{
    std::memmove(static_cast<void*>(this), &other, sizeof *this);
    return *this;
}
