#include "fw/CObject.h"

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

// Defined here so that the class's virtual table lives in the framework library alone.
CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* each = this; each != nullptr;
         each = each->m_pfnGetBaseClass != nullptr ? each->m_pfnGetBaseClass() : nullptr) {
        if (each == pBaseClass) return TRUE;
    }
    return FALSE;
}
