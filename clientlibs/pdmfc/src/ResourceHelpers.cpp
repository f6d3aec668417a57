// The framework library's members of the resource helpers and the configuration manager.
#include "pdmfc/ResourceHelpers.h"

#include "pdmfc/ConfigManage.h"

CLoadBitmap::CLoadBitmap() = default;
CLoadBitmap::~CLoadBitmap() = default;

CLoadImageList::CLoadImageList(UINT bitmapID) : m_nBitmapID(bitmapID) {}
CLoadImageList::~CLoadImageList() = default;

CTempResourceOverride::CTempResourceOverride(UINT module) : m_nModule(module) {}
CTempResourceOverride::~CTempResourceOverride() = default;

CQZPDMConfigManage::CQZPDMConfigManage() = default;
CQZPDMConfigManage::~CQZPDMConfigManage() = default;
