/*
 * Ties CImageList objects to image-list handles through a per-thread map. Create and Attach record
 * an object as a handle's permanent object, and Detach removes that record only when this object
 * holds it. FromHandle asks the map for an object, giving it a factory that wraps the handle
 * without Attach, so the wrapper is not recorded as permanent; DeleteTempMap clears the map's
 * temporary objects.
 */
#include "fw/CImageList.h"

#include <memory>

#include "HandleMap.h"

namespace {

fw::HandleMap<HIMAGELIST, CImageList>& listMap()
{
    // Each thread has its own map, so an object attached on one thread is not found from another.
    thread_local fw::HandleMap<HIMAGELIST, CImageList> map;
    return map;
}

}  // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    if (list == nullptr) return nullptr;
    return listMap().FromHandle(list, [list] {
        auto temporary = std::make_unique<CImageList>();
        temporary->m_hImageList = list;
        return temporary;
    });
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST list)
{
    return listMap().FindPermanent(list);
}

void CImageList::DeleteTempMap()
{
    listMap().DeleteTemporary();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList != nullptr) return FALSE;
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    // A handle may have only one permanent object at a time.
    if (m_hImageList != nullptr || list == nullptr || FromHandlePermanent(list) != nullptr) return FALSE;
    listMap().SetPermanent(list, this);
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    if (list != nullptr && FromHandlePermanent(list) == this) listMap().RemovePermanent(list);
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr) return FALSE;
    return ImageList_Destroy(Detach());
}

int CImageList::Add(HBITMAP image, HBITMAP mask)
{
    return ImageList_Add(m_hImageList, image, mask);
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}
