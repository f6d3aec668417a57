// Message maps: the tables through which a window object of the framework says which of
// its member functions handle which messages, commands and notifications.
//
// A class declares its table with DECLARE_MESSAGE_MAP() and defines it in its source with
// BEGIN_MESSAGE_MAP(Class, BaseClass) ... END_MESSAGE_MAP(), listing entries with the ON_
// macros (those for window messages are in fw/CWnd.h). Handlers are looked up in the class's
// table first and then in each base class's table up to CCmdTarget's.
//
// A notification that a control sends its parent (WM_NOTIFY, WM_COMMAND) is first offered
// back to the control's own object, when the control is a window of the framework: that is
// reflection, and ON_NOTIFY_REFLECT entries catch it. Only when the control does not handle
// it do the parent's ON_NOTIFY and ON_COMMAND entries see it.
#pragma once

#include <bit>

#include "fw/Windows.h"

class CCmdTarget;
// The stored form of every handler; each entry's signature says what it really is.
typedef void (CCmdTarget::*AFX_PMSG)();

// How an entry's handler is called.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,   // ends a table
    AfxSig_vv,        // void ()
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)
    AfxSig_is,        // int (LPCREATESTRUCT)
    AfxSig_vwii,      // void (UINT, int, int)
    AfxSig_vwp,       // void (UINT, CPoint)
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDRpl,  // BOOL (NMHDR*, LRESULT*): FALSE lets the parent handle it too
};

// One entry of a message map: which message, notification code and control ids it catches,
// and the handler it calls.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; for notifications WM_NOTIFY or WM_COMMAND (+ WM_REFLECT_BASE)
    UINT nCode;     // notification code (its low 16 bits), 0 for window messages
    UINT nID;       // first control id, 0 for window messages and reflected notifications
    UINT nLastID;   // last control id
    UINT_PTR nSig;  // an AfxSig
    AFX_PMSG pfn;   // the handler, stored as AFX_PMSG; nSig says its real type
};

// A class's message map: its entries and the way to its base class's map.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;     // ends with an AfxSig_end entry
};

// What OnCmdMsg receives in pExtra for a notification.
struct AFX_NOTIFY {
    LRESULT* pResult;  // where the handler puts the notification's result
    NMHDR* pNMHDR;     // the notification's header, the sender's
};
struct AFX_CMDHANDLERINFO;

// Notifications and commands reflected to the control that sent them arrive as messages
// offset by this much.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The code of a command from a menu or accelerator.
constexpr UINT CN_COMMAND = 0;

// In a class's declaration: declares its message map (GetThisMessageMap, GetMessageMap).
// Leaves the declaration in its protected part.
#define DECLARE_MESSAGE_MAP()                         \
public:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
protected:

// In the class's source: starts the table of theClass, whose unhandled messages go on to
// baseClass's table; the ON_ entries follow, and END_MESSAGE_MAP() closes it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        typedef theClass ThisClass [[maybe_unused]];  \
        typedef baseClass TheBaseClass;               \
        static const AFX_MSGMAP_ENTRY entries[] = {
// Closes the table BEGIN_MESSAGE_MAP opened.
#define END_MESSAGE_MAP()                                                             \
    {                                                                                 \
        0, 0, 0, 0, AfxSig_end, nullptr                                               \
    }                                                                                 \
    }                                                                                 \
    ;                                                                                 \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &messageMap;                                                               \
    }

// A handler of `Type` stored as an AFX_PMSG, bit for bit; the dispatch reads it back as
// the type its entry's signature names.
#define AFX_STORE_HANDLER(Type, member) std::bit_cast<AFX_PMSG>(static_cast<Type>(member))

// Any message: LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {(message), 0, 0, 0, AfxSig_lwl, AFX_STORE_HANDLER(LRESULT(CWnd::*)(WPARAM, LPARAM), &ThisClass::memberFxn)},
// A command from a menu item or accelerator with that id: void Handler().
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (id), (id), AfxSig_vv, AFX_STORE_HANDLER(void(CCmdTarget::*)(), &ThisClass::memberFxn)},
// A notification from the child control with that id: void Handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY,                        \
     static_cast<WORD>(code),          \
     (id),                             \
     (id),                             \
     AfxSig_vNMHDRpl,                  \
     AFX_STORE_HANDLER(void(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn)},
// A notification this control sent its parent, handled by the control itself.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY,          \
     static_cast<WORD>(code),              \
     0,                                    \
     0,                                    \
     AfxSig_vNMHDRpl,                      \
     AFX_STORE_HANDLER(void(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn)},
// As ON_NOTIFY_REFLECT; the handler's FALSE passes the notification on to the parent.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY,             \
     static_cast<WORD>(code),                 \
     0,                                       \
     0,                                       \
     AfxSig_bNMHDRpl,                         \
     AFX_STORE_HANDLER(BOOL(CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn)},
