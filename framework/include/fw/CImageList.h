// CImageList: the framework's object for an image list (fw/CommCtrl.h).
//
// An object made with Create, or given a list with Attach, owns the list and destroys it
// with itself. FromHandle answers that object for its list, or for a list nobody attached a
// temporary object kept by the calling thread until DeleteTempMap or the thread's end; a
// temporary object never destroys its list.
#pragma once

#include "fw/CObject.h"
#include "fw/CommCtrl.h"
#include "fw/Export.h"

class QZFW_API CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;  // the list this object holds, null for none

    // The list this object holds; null when it holds none.
    operator HIMAGELIST() const noexcept { return m_hImageList; }
    // The list this object holds; null when it holds none.
    HIMAGELIST GetSafeHandle() const noexcept { return m_hImageList; }

    // The object that holds `list` (see above); null for a null list. The answer is not the
    // caller's to delete.
    static CImageList* FromHandle(HIMAGELIST list);
    // The object that Create or Attach gave `list`; null when none did.
    static CImageList* FromHandlePermanent(HIMAGELIST list);
    // Deletes the temporary objects FromHandle made on this thread; their lists stay.
    static void DeleteTempMap();

    // A new empty list of cx x cy images (ImageList_Create); FALSE when this object holds
    // a list already or the size is not positive.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Takes ownership of `list`; FALSE when this object holds one or the list has an owner.
    BOOL Attach(HIMAGELIST list);
    // Gives the list up without destroying it; answers it.
    HIMAGELIST Detach();
    // Destroys the list; FALSE when there is none.
    BOOL DeleteImageList();

    // Appends the images that `image` holds side by side (the bitmaps stay the caller's);
    // the index of the first, -1 when none fits.
    int Add(HBITMAP image, HBITMAP mask);
    // How many images the list holds; 0 without a list.
    int GetImageCount() const;
};
