// CObject: the root of the framework's object classes. It carries a virtual destructor, so
// that an object held through a CObject pointer is destroyed as what it is, and run-time
// class information: each class that declares DECLARE_DYNAMIC answers its own CRuntimeClass
// record from GetRuntimeClass, linked to its base class's record.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

class CObject;

// One class's record: its name, its object size, and the way to its base class's record
// (a function, as in the framework's shared-library form; null for CObject).
struct QZFW_API CRuntimeClass {
    LPCSTR m_lpszClassName;                 // the class's name, as written in the source
    int m_nObjectSize;                      // sizeof an object of the class, in bytes
    UINT m_wSchema;                         // 0xFFFF: the class is not serialized
    CObject* (*m_pfnCreateObject)();        // null: the class cannot be made by its record
    CRuntimeClass* (*m_pfnGetBaseClass)();  // null for the root
    CRuntimeClass* m_pNextClass;            // the module's list of classes; unused here

    // True when this class is `pBaseClass` or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// The record of a class that declares DECLARE_DYNAMIC.
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

// In a class's declaration: gives the class its record (class<name>) and makes
// GetRuntimeClass answer it. Leaves the declaration in its private part.
#define DECLARE_DYNAMIC(class_name)                  \
public:                                              \
    static const CRuntimeClass class##class_name;    \
    static CRuntimeClass* _GetBaseClass();           \
    CRuntimeClass* GetRuntimeClass() const override; \
                                                     \
private:

// In the class's source: defines the record that DECLARE_DYNAMIC declared, linked to
// base_class_name's record.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                      \
    CRuntimeClass* class_name::_GetBaseClass()                                                              \
    {                                                                                                       \
        return RUNTIME_CLASS(base_class_name);                                                              \
    }                                                                                                       \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name),         0xFFFF,   \
                                                         nullptr,     &class_name::_GetBaseClass, nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                      \
    {                                                                                                       \
        return RUNTIME_CLASS(class_name);                                                                   \
    }

// The root class (see above). Objects are made only as objects of derived classes.
class QZFW_API CObject {
public:
    virtual ~CObject();

    // The record of CObject itself, the root of every chain of records.
    static const CRuntimeClass classCObject;
    // The record of this object's most derived class that declares DECLARE_DYNAMIC; owned by
    // the class, never null.
    virtual CRuntimeClass* GetRuntimeClass() const;
    // True when this object is of that class or of a class derived from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    // Copying for derived classes that are values; a CObject has nothing of its own to copy.
    ///@{
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    ///@}
};
