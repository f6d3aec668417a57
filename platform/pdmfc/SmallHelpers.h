// One-line members of the framework's progress window, in-place combo box, property-list
// item and resize helper.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class CStringList;

// A progress window's state: whether the user cancelled it.
class QZ_MODULE_API CProgressWnd {
public:
    CProgressWnd();
    virtual ~CProgressWnd();

    // Nonzero once the user has pressed Cancel.
    BOOL Cancelled();
    // Records the user's Cancel (the window's Cancel button calls it).
    void Cancel();

protected:
    BOOL m_bCancelled;  // what Cancelled answers: FALSE until Cancel
    int m_nPosition;    // 0 to 100
};

// The combo box that a list or property grid opens in place over the cell being edited.
class QZ_MODULE_API CInPlaceComboBox {
public:
    // `bIsList`: a drop list, where the user only picks one of the choices, rather than a
    // drop-down with a field to type into.
    explicit CInPlaceComboBox(BOOL bIsList = TRUE);
    virtual ~CInPlaceComboBox();

    // Nonzero for a drop list.
    BOOL IsList();

protected:
    BOOL m_bIsList;  // what IsList answers, as given at construction
};

// An item of a property list. The base item reacts to nothing; items of a kind override
// what they handle.
class QZ_MODULE_API CPropertyItem {
public:
    // An item of that name and value (GBK), kept as given.
    CPropertyItem(CString name = "", CString value = "");
    virtual ~CPropertyItem();

    // Called by the property list when the user presses the item's button, types in its
    // combo box, picks from its combo box, or changes its edit field. The base item does
    // nothing.
    ///@{
    virtual void OnButtonClicked();
    virtual void OnComboEditChange();
    virtual void OnComboSelectChange();
    virtual void OnEditCtrlChange();
    ///@}
    // The choices of the item's combo box: null for the base item, which has none. The
    // caller does not own a list an override returns.
    virtual CStringList* OnComboAskStringList();

    CString m_strName;   // the item's name (GBK)
    CString m_strValue;  // the item's value as text (GBK)
};

// Keeps a dialog's controls in place as it is resized: the parent, the smallest size and
// whether it acts. Copies are independent values.
class QZ_MODULE_API CResizeCtrl {
public:
    // For the dialog `parent` (not owned; null: none yet), with no smallest size, enabled.
    explicit CResizeCtrl(HWND parent = nullptr);
    // Copy every member; never fail.
    ///@{
    CResizeCtrl(const CResizeCtrl& other);
    CResizeCtrl& operator=(const CResizeCtrl& other);
    ///@}
    virtual ~CResizeCtrl();

    HWND m_hWndParent;  // the dialog whose controls are kept in place; not owned
    // The smallest size the dialog may be given, in pixels; 0 for no limit.
    ///@{
    int m_nMinWidth;
    int m_nMinHeight;
    ///@}
    BOOL m_bEnabled;  // nonzero while the helper acts on resizing
};
