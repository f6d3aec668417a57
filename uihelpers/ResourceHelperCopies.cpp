// Copy operations of the resource helpers.
#include "pdmfc/ResourceHelpers.h"

// Copy construction is member-wise, while the assignment below keeps this object's members and
// only returns it.
CLoadBitmap::CLoadBitmap(const CLoadBitmap&) = default;

CLoadBitmap& CLoadBitmap::operator=(const CLoadBitmap&)
{
    return *this;
}

// Member-wise copy construction and assignment.
CLoadImageList::CLoadImageList(const CLoadImageList& other) = default;
CLoadImageList& CLoadImageList::operator=(const CLoadImageList& other) = default;

CTempResourceOverride::CTempResourceOverride(const CTempResourceOverride& other) = default;
CTempResourceOverride& CTempResourceOverride::operator=(const CTempResourceOverride& other) = default;
