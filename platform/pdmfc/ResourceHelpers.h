// Small resource helpers of the client framework, copied and assigned as plain values.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

// Loads bitmaps from the module chain; it keeps nothing, so copies have nothing to copy.
class QZ_MODULE_API CLoadBitmap {
public:
    CLoadBitmap();
    // Has nothing to copy.
    CLoadBitmap(const CLoadBitmap& other);
    // Does nothing and returns this object.
    CLoadBitmap& operator=(const CLoadBitmap& other);
    virtual ~CLoadBitmap();
};

// An image list made from the bitmap resource m_nBitmapID.
class QZ_MODULE_API CLoadImageList {
public:
    // Remembers the bitmap's resource identifier (0: none); loads nothing yet.
    explicit CLoadImageList(UINT bitmapID = 0);
    // Copy the identifier; never fail.
    ///@{
    CLoadImageList(const CLoadImageList& other);
    CLoadImageList& operator=(const CLoadImageList& other);
    ///@}
    virtual ~CLoadImageList();

    UINT m_nBitmapID;  // the bitmap's resource identifier
};

// Looks resources up in one module first while it lives; m_nModule names that module.
class QZ_MODULE_API CTempResourceOverride {
public:
    // Remembers which module to look in first (0: none).
    explicit CTempResourceOverride(UINT module = 0);
    // Copy the module's number; never fail.
    ///@{
    CTempResourceOverride(const CTempResourceOverride& other);
    CTempResourceOverride& operator=(const CTempResourceOverride& other);
    ///@}
    virtual ~CTempResourceOverride();

    UINT m_nModule;  // the module looked in first
};
