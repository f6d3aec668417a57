// The common controls: registration, image lists and the tree-view control, with the
// platform's names, values and structure layouts. Both the A and the W codes of the
// notifications are defined; the control itself speaks the A (GBK) forms.
//
// The tree-view control, class WC_TREEVIEWA, is there once InitCommonControlsEx has been
// called with ICC_TREEVIEW_CLASSES (or a set that holds it). Its messages, their answers and
// the notifications it sends its parent are listed where its procedure is declared, below.
#pragma once

#include <cstddef>

#include "fw/Export.h"
#include "fw/Windows.h"

// Handles of a tree-view item and of an image list; null is none. TVI_ROOT, TVI_FIRST,
// TVI_LAST and TVI_SORT are not items but places, where a message says it takes one.
///@{
typedef struct _TREEITEM* HTREEITEM;
typedef struct _IMAGELIST* HIMAGELIST;
///@}

// Registration.
// What InitCommonControlsEx takes, and a pointer to one.
///@{
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;   // the ICC_ sets of classes to register
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
///@}
// The sets of control classes; of them this framework has the tree view only.
///@{
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
constexpr DWORD ICC_LINK_CLASS = 0x00008000;
///@}

// Registers the classes of the sets named in dwICC that this framework has (the tree view);
// a class registered before stays as it is. 0 for a null argument or a wrong dwSize.
QZFW_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

// Notifications common to all controls.
// NM_FIRST is where the codes start; they count down from it. The tree view sends NM_CLICK,
// NM_DBLCLK, NM_RCLICK, NM_RETURN, NM_SETFOCUS, NM_KILLFOCUS and NM_CUSTOMDRAW.
///@{
constexpr UINT NM_FIRST = 0U - 0U;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_NCHITTEST = NM_FIRST - 14;
constexpr UINT NM_KEYDOWN = NM_FIRST - 15;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;
constexpr UINT NM_SETCURSOR = NM_FIRST - 17;
constexpr UINT NM_CHAR = NM_FIRST - 18;
///@}

// Custom draw.
// What NM_CUSTOMDRAW points to, and a pointer to one.
///@{
typedef struct tagNMCUSTOMDRAWINFO {
    NMHDR hdr;             // the notification's header
    DWORD dwDrawStage;     // the stage of drawing (CDDS_)
    HDC hdc;               // the device context to draw into, the control's
    RECT rc;               // the area being drawn, in client coordinates
    DWORD_PTR dwItemSpec;  // the item being drawn (its handle, for the tree view)
    UINT uItemState;       // the item's state (CDIS_)
    LPARAM lItemlParam;    // the item's application value
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;
///@}
// Stages of drawing (dwDrawStage): before and after painting or erasing the control, and
// the same for one item (CDDS_ITEM) or sub-item.
///@{
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_ITEMPREERASE = CDDS_ITEM | CDDS_PREERASE;
constexpr DWORD CDDS_ITEMPOSTERASE = CDDS_ITEM | CDDS_POSTERASE;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
///@}
// The answers to NM_CUSTOMDRAW: draw as usual, the font was changed, skip the default
// drawing, and which later stages to be told of.
///@{
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_DOERASE = 0x00000008;
constexpr LRESULT CDRF_SKIPPOSTPAINT = 0x00000100;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
///@}
// An item's state while drawn (uItemState).
///@{
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;
///@}

// Tree view: class and styles.
// The tree view's class name.
///@{
#define WC_TREEVIEWA "SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWA
///@}
// Tree-view styles, to OR with the WS_ ones.
///@{
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_RTLREADING = 0x0040;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_INFOTIP = 0x0800;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOSCROLL = 0x2000;
constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;
///@}

// Tree view: items.
///@{
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)
#define LPSTR_TEXTCALLBACKA ((LPSTR)-1L)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
///@}
// Values of iImage and cChildren that mean: ask the parent (TVN_GETDISPINFO), or none/work
// it out.
///@{
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_IMAGENONE = -2;
constexpr int I_CHILDRENCALLBACK = -1;
constexpr int I_CHILDRENAUTO = -2;
///@}

// The fields of an item that a TVITEM names in its mask.
///@{
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIF_INTEGRAL = 0x0080;
constexpr UINT TVIF_STATEEX = 0x0100;
constexpr UINT TVIF_EXPANDEDIMAGE = 0x0200;
///@}
// In the answer to TVN_GETDISPINFO: keep what was answered and do not ask again.
constexpr UINT TVIF_DI_SETITEM = 0x1000;

// An item's state bits (state and stateMask); the overlay and state-image indexes live in
// the masked high bits.
///@{
constexpr UINT TVIS_FOCUSED = 0x0001;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVIS_USERMASK = 0xF000;
///@}
// The state bits for state image `i` and overlay image `i`.
///@{
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define INDEXTOOVERLAYMASK(i) ((i) << 8)
///@}

// An item's fields for TVM_GETITEMA, TVM_SETITEMA and the notifications, and a pointer to one.
///@{
typedef struct tagTVITEMA {
    // Which fields count (TVIF_), the item, its state bits and which of them count, its text
    // (GBK; the caller's buffer of cchTextMax bytes when reading), its two images, whether it
    // has children (1, 0, or I_CHILDRENCALLBACK), and its application value.
    ///@{
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    ///@}
} TVITEMA, *LPTVITEMA;
///@}

// The fields of TVITEMA and a few more, for TVM_INSERTITEMA, and a pointer to one.
///@{
typedef struct tagTVITEMEXA {
    // As in TVITEMA, then the item's height in rows, extended state, a window (unused), the
    // image when expanded, and a field kept for the platform.
    ///@{
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    int iIntegral;
    UINT uStateEx;
    HWND hwnd;
    int iExpandedImage;
    int iReserved;
    ///@}
} TVITEMEXA, *LPTVITEMEXA;
///@}

// What TVM_INSERTITEMA takes: where the new item goes, and its fields.
///@{
typedef struct tagTVINSERTSTRUCTA {
    // The parent (TVI_ROOT: at the top) and the item it follows (or TVI_FIRST, TVI_LAST,
    // TVI_SORT).
    ///@{
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    ///@}
    // The new item's fields, in either form.
    ///@{
    union {
        TVITEMEXA itemex;  // with TVIF_INTEGRAL, TVIF_STATEEX or TVIF_EXPANDEDIMAGE in the mask
        TVITEMA item;      // otherwise
    };
    ///@}
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;
///@}

// Tree view: messages.
// The tree view's messages, TV_FIRST onwards; those the control handles are described where
// the framework's CTreeCtrl members that send them are.
///@{
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEMA = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEMA = TV_FIRST + 12;
constexpr UINT TVM_SETITEMA = TV_FIRST + 13;
constexpr UINT TVM_EDITLABELA = TV_FIRST + 14;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr UINT TVM_GETISEARCHSTRINGA = TV_FIRST + 23;
constexpr UINT TVM_SETTOOLTIPS = TV_FIRST + 24;
constexpr UINT TVM_GETTOOLTIPS = TV_FIRST + 25;
constexpr UINT TVM_SETINSERTMARK = TV_FIRST + 26;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_SETSCROLLTIME = TV_FIRST + 33;
constexpr UINT TVM_GETSCROLLTIME = TV_FIRST + 34;
constexpr UINT TVM_SETINSERTMARKCOLOR = TV_FIRST + 37;
constexpr UINT TVM_GETINSERTMARKCOLOR = TV_FIRST + 38;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_SETLINECOLOR = TV_FIRST + 40;
constexpr UINT TVM_GETLINECOLOR = TV_FIRST + 41;
constexpr UINT TVM_MAPACCIDTOHTREEITEM = TV_FIRST + 42;
constexpr UINT TVM_MAPHTREEITEMTOACCID = TV_FIRST + 43;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_GETISEARCHSTRINGW = TV_FIRST + 64;
constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;
///@}

// TVM_EXPAND actions.
///@{
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVE_EXPANDPARTIAL = 0x4000;
constexpr UINT TVE_COLLAPSERESET = 0x8000;
constexpr UINT TVE_ACTIONMASK = 0x0003;
///@}

// TVM_GETNEXTITEM and TVM_SELECTITEM relations.
// TVGN_ROOT: the first top item; TVGN_NEXT, TVGN_PREVIOUS: the siblings; TVGN_PARENT,
// TVGN_CHILD: up and down; TVGN_FIRSTVISIBLE, TVGN_NEXTVISIBLE, TVGN_PREVIOUSVISIBLE,
// TVGN_LASTVISIBLE: among the items in view; TVGN_DROPHILITE: the drop target;
// TVGN_CARET: the selection.
///@{
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;
constexpr UINT TVGN_NEXTSELECTED = 0x000B;
///@}
// With TVGN_CARET in TVM_SELECTITEM: do not expand the item under TVS_SINGLEEXPAND.
constexpr UINT TVSI_NOSINGLEEXPAND = 0x8000;

// Image list kinds of TVM_SETIMAGELIST.
///@{
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;
///@}

// Hit testing.
///@{
typedef struct tagTVHITTESTINFO {
    POINT pt;         // the point asked about, in client coordinates
    UINT flags;       // what the point is on (TVHT_), set by the control
    HTREEITEM hItem;  // the item there, set by the control; null for none
} TVHITTESTINFO, *LPTVHITTESTINFO;
///@}
// Where a hit-test point lies: on no item; on an item's icon, label or state icon (TVHT_ONITEM:
// any of them); in its indent, on its button, to its right; outside the client area.
///@{
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;
///@}

// Sorting with the caller's comparison.
///@{
typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
// What TVM_SORTCHILDRENCB takes, and a pointer to one.
typedef struct tagTVSORTCB {
    // The item whose children are sorted, the comparison (negative, 0, positive as for
    // strcmp, given both items' application values and lParam), and lParam.
    ///@{
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare;
    LPARAM lParam;
    ///@}
} TVSORTCB, *LPTVSORTCB;
///@}

// Tree view: notifications.
// The tree view's notifications, counting down from TVN_FIRST, in their A (GBK) and W forms;
// the control sends the A forms.
///@{
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_SELCHANGINGA = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGEDA = TVN_FIRST - 2;
constexpr UINT TVN_GETDISPINFOA = TVN_FIRST - 3;
constexpr UINT TVN_SETDISPINFOA = TVN_FIRST - 4;
constexpr UINT TVN_ITEMEXPANDINGA = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDEDA = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAGA = TVN_FIRST - 7;
constexpr UINT TVN_BEGINRDRAGA = TVN_FIRST - 8;
constexpr UINT TVN_DELETEITEMA = TVN_FIRST - 9;
constexpr UINT TVN_BEGINLABELEDITA = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDITA = TVN_FIRST - 11;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_GETINFOTIPA = TVN_FIRST - 13;
constexpr UINT TVN_GETINFOTIPW = TVN_FIRST - 14;
constexpr UINT TVN_SINGLEEXPAND = TVN_FIRST - 15;
constexpr UINT TVN_ITEMCHANGINGA = TVN_FIRST - 16;
constexpr UINT TVN_ITEMCHANGINGW = TVN_FIRST - 17;
constexpr UINT TVN_ITEMCHANGEDA = TVN_FIRST - 18;
constexpr UINT TVN_ITEMCHANGEDW = TVN_FIRST - 19;
constexpr UINT TVN_ASYNCDRAW = TVN_FIRST - 20;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
constexpr UINT TVN_SETDISPINFOW = TVN_FIRST - 53;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
constexpr UINT TVN_BEGINRDRAGW = TVN_FIRST - 57;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;
///@}

// What caused a selection change.
///@{
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
///@}

// What the item notifications (selection, expansion, dragging, deletion) point to, and a
// pointer to one.
///@{
typedef struct tagNMTREEVIEWA {
    NMHDR hdr;    // the notification's header
    UINT action;  // TVC_ for a selection change, the TVE_ action for an expansion
    // The item before and after the change (only the fields the notification sets).
    ///@{
    TVITEMA itemOld;
    TVITEMA itemNew;
    ///@}
    POINT ptDrag;  // the pointer when a drag begins, in client coordinates
} NMTREEVIEWA, *LPNMTREEVIEWA;
///@}

// What TVN_GETDISPINFOA and TVN_SETDISPINFOA point to, and a pointer to one.
///@{
typedef struct tagTVDISPINFOA {
    NMHDR hdr;     // the notification's header
    TVITEMA item;  // the item, with the fields asked for or set
} NMTVDISPINFOA, *LPNMTVDISPINFOA;
///@}

// TVN_KEYDOWN: the key pressed in the control.
///@{
typedef struct tagTVKEYDOWN {
    NMHDR hdr;   // the notification's header
    WORD wVKey;  // the key's virtual-key code
    UINT flags;  // always 0
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
///@}

// TVN_GETINFOTIPA: the parent writes the item's tip into pszText.
///@{
typedef struct tagNMTVGETINFOTIPA {
    NMHDR hdr;        // the notification's header
    LPSTR pszText;    // the buffer for the tip (GBK), the control's
    int cchTextMax;   // its size in bytes
    HTREEITEM hItem;  // the item
    LPARAM lParam;    // its application value
} NMTVGETINFOTIPA, *LPNMTVGETINFOTIPA;
///@}

// What NM_CUSTOMDRAW points to for a tree view, and a pointer to one.
///@{
typedef struct tagNMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;  // the common part
    // The item's text colour and background colour; the handler may change them.
    ///@{
    COLORREF clrText;
    COLORREF clrTextBk;
    ///@}
    int iLevel;  // how deep the item is: 0 for a top item
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;
///@}

// Generic names, for programs written without UNICODE.
///@{
typedef TVITEMA TVITEM;
typedef LPTVITEMA LPTVITEM;
typedef TVITEMEXA TVITEMEX;
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTA LPTVINSERTSTRUCT;
typedef NMTREEVIEWA NMTREEVIEW;
typedef LPNMTREEVIEWA LPNMTREEVIEW;
typedef NMTVDISPINFOA NMTVDISPINFO;
typedef LPNMTVDISPINFOA LPNMTVDISPINFO;
typedef NMTVGETINFOTIPA NMTVGETINFOTIP;
typedef LPNMTVGETINFOTIPA LPNMTVGETINFOTIP;
constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMA;
constexpr UINT TVM_GETITEM = TVM_GETITEMA;
constexpr UINT TVM_SETITEM = TVM_SETITEMA;
constexpr UINT TVM_EDITLABEL = TVM_EDITLABELA;
constexpr UINT TVM_GETISEARCHSTRING = TVM_GETISEARCHSTRINGA;
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGA;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDA;
constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOA;
constexpr UINT TVN_SETDISPINFO = TVN_SETDISPINFOA;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGA;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDA;
constexpr UINT TVN_BEGINDRAG = TVN_BEGINDRAGA;
constexpr UINT TVN_BEGINRDRAG = TVN_BEGINRDRAGA;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMA;
constexpr UINT TVN_BEGINLABELEDIT = TVN_BEGINLABELEDITA;
constexpr UINT TVN_ENDLABELEDIT = TVN_ENDLABELEDITA;
constexpr UINT TVN_GETINFOTIP = TVN_GETINFOTIPA;
///@}

// Image lists: images of one size kept side by side in one bitmap strip. The list owns its
// strip; the caller owns the list until ImageList_Destroy. Calls with a stale or null list
// fail (0, -1 or null as each says).
///@{
typedef struct _IMAGEINFO {
    // The strip that holds the image, and its mask (null here).
    ///@{
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    ///@}
    // Kept for the platform.
    ///@{
    int Unused1;
    int Unused2;
    ///@}
    RECT rcImage;  // where the image lies in the strip
} IMAGEINFO, *LPIMAGEINFO;
///@}
// ImageList_Create flags: a mask, and the colour depth; every list here is 32 bits a pixel.
///@{
constexpr UINT ILC_MASK = 0x00000001;
constexpr UINT ILC_COLOR = 0x00000000;
constexpr UINT ILC_COLORDDB = 0x000000FE;
constexpr UINT ILC_COLOR4 = 0x00000004;
constexpr UINT ILC_COLOR8 = 0x00000008;
constexpr UINT ILC_COLOR16 = 0x00000010;
constexpr UINT ILC_COLOR24 = 0x00000018;
constexpr UINT ILC_COLOR32 = 0x00000020;
///@}

// A list of images `width` x `height`; null for a size that is not positive.
QZFW_API HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
// Destroys the list and its strip; 0 for a stale list.
QZFW_API BOOL ImageList_Destroy(HIMAGELIST list);
// Cuts `image` into as many images as its width holds and appends them, copying the pixels;
// the bitmaps stay the caller's. Answers the index of the first, -1 when none fits.
QZFW_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The number of images, and the size of each in pixels; 0 for a stale list.
///@{
QZFW_API int ImageList_GetImageCount(HIMAGELIST list);
QZFW_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
///@}
// Where image `index` lies in the list's strip, which stays the list's.
QZFW_API BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);

// The tree-view message macros of the platform's header, each one SendMessageA.
///@{
#define TreeView_InsertItem(hwnd, lpis) \
    ((HTREEITEM)SendMessageA((hwnd), TVM_INSERTITEMA, 0, (LPARAM)(LPTVINSERTSTRUCTA)(lpis)))
#define TreeView_DeleteItem(hwnd, hitem) ((BOOL)SendMessageA((hwnd), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_DeleteAllItems(hwnd) ((BOOL)SendMessageA((hwnd), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT))
#define TreeView_Expand(hwnd, hitem, code) \
    ((BOOL)SendMessageA((hwnd), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
///@}
// TVM_GETITEMRECT reads the item's handle from the rectangle's first bytes.
// TVM_GETITEMRECT as the macro below sends it.
inline BOOL QzTreeViewGetItemRect(HWND hwnd, HTREEITEM item, RECT* rect, BOOL textOnly)
{
    if (rect != nullptr) std::memcpy(rect, &item, sizeof item);
    return static_cast<BOOL>(
        SendMessageA(hwnd, TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}
// The rest of the platform header's tree-view macros, each one SendMessageA of the TVM_
// message its name says, with its arguments in the message's parameters.
///@{
#define TreeView_GetItemRect(hwnd, hitem, prc, code) QzTreeViewGetItemRect((hwnd), (hitem), (prc), (code))
#define TreeView_GetCount(hwnd) ((UINT)SendMessageA((hwnd), TVM_GETCOUNT, 0, 0))
#define TreeView_GetIndent(hwnd) ((UINT)SendMessageA((hwnd), TVM_GETINDENT, 0, 0))
#define TreeView_SetIndent(hwnd, indent) ((BOOL)SendMessageA((hwnd), TVM_SETINDENT, (WPARAM)(indent), 0))
#define TreeView_GetImageList(hwnd, iImage) ((HIMAGELIST)SendMessageA((hwnd), TVM_GETIMAGELIST, (WPARAM)(iImage), 0))
#define TreeView_SetImageList(hwnd, himl, iImage) \
    ((HIMAGELIST)SendMessageA((hwnd), TVM_SETIMAGELIST, (WPARAM)(iImage), (LPARAM)(HIMAGELIST)(himl)))
#define TreeView_GetNextItem(hwnd, hitem, code) \
    ((HTREEITEM)SendMessageA((hwnd), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetChild(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_CHILD)
#define TreeView_GetNextSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXT)
#define TreeView_GetPrevSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUS)
#define TreeView_GetParent(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PARENT)
#define TreeView_GetFirstVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_FIRSTVISIBLE)
#define TreeView_GetNextVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXTVISIBLE)
#define TreeView_GetPrevVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUSVISIBLE)
#define TreeView_GetSelection(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_CARET)
#define TreeView_GetDropHilight(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_DROPHILITE)
#define TreeView_GetRoot(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_ROOT)
#define TreeView_GetLastVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_LASTVISIBLE)
#define TreeView_Select(hwnd, hitem, code) \
    ((BOOL)SendMessageA((hwnd), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SelectItem(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_CARET)
#define TreeView_SelectDropTarget(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_DROPHILITE)
#define TreeView_SelectSetFirstVisible(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_FIRSTVISIBLE)
#define TreeView_GetItem(hwnd, pitem) ((BOOL)SendMessageA((hwnd), TVM_GETITEMA, 0, (LPARAM)(TVITEMA*)(pitem)))
#define TreeView_SetItem(hwnd, pitem) ((BOOL)SendMessageA((hwnd), TVM_SETITEMA, 0, (LPARAM)(const TVITEMA*)(pitem)))
#define TreeView_EditLabel(hwnd, hitem) ((HWND)SendMessageA((hwnd), TVM_EDITLABELA, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetEditControl(hwnd) ((HWND)SendMessageA((hwnd), TVM_GETEDITCONTROL, 0, 0))
#define TreeView_GetVisibleCount(hwnd) ((UINT)SendMessageA((hwnd), TVM_GETVISIBLECOUNT, 0, 0))
#define TreeView_HitTest(hwnd, lpht) ((HTREEITEM)SendMessageA((hwnd), TVM_HITTEST, 0, (LPARAM)(LPTVHITTESTINFO)(lpht)))
#define TreeView_CreateDragImage(hwnd, hitem) \
    ((HIMAGELIST)SendMessageA((hwnd), TVM_CREATEDRAGIMAGE, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SortChildren(hwnd, hitem, recurse) \
    ((BOOL)SendMessageA((hwnd), TVM_SORTCHILDREN, (WPARAM)(recurse), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_EnsureVisible(hwnd, hitem) \
    ((BOOL)SendMessageA((hwnd), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SortChildrenCB(hwnd, psort, recurse) \
    ((BOOL)SendMessageA((hwnd), TVM_SORTCHILDRENCB, (WPARAM)(recurse), (LPARAM)(LPTVSORTCB)(psort)))
#define TreeView_EndEditLabelNow(hwnd, fCancel) ((BOOL)SendMessageA((hwnd), TVM_ENDEDITLABELNOW, (WPARAM)(fCancel), 0))
#define TreeView_SetItemHeight(hwnd, iHeight) ((int)SendMessageA((hwnd), TVM_SETITEMHEIGHT, (WPARAM)(iHeight), 0))
#define TreeView_GetItemHeight(hwnd) ((int)SendMessageA((hwnd), TVM_GETITEMHEIGHT, 0, 0))
#define TreeView_SetBkColor(hwnd, clr) ((COLORREF)SendMessageA((hwnd), TVM_SETBKCOLOR, 0, (LPARAM)(clr)))
#define TreeView_SetTextColor(hwnd, clr) ((COLORREF)SendMessageA((hwnd), TVM_SETTEXTCOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetBkColor(hwnd) ((COLORREF)SendMessageA((hwnd), TVM_GETBKCOLOR, 0, 0))
#define TreeView_GetTextColor(hwnd) ((COLORREF)SendMessageA((hwnd), TVM_GETTEXTCOLOR, 0, 0))
#define TreeView_SetLineColor(hwnd, clr) ((COLORREF)SendMessageA((hwnd), TVM_SETLINECOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetLineColor(hwnd) ((COLORREF)SendMessageA((hwnd), TVM_GETLINECOLOR, 0, 0))
#define TreeView_GetItemState(hwnd, hti, mask) \
    ((UINT)SendMessageA((hwnd), TVM_GETITEMSTATE, (WPARAM)(hti), (LPARAM)(mask)))
///@}
