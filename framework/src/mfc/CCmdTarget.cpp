/*
 * Finds and calls message-map handlers for command and notification messages. FindMessageEntry
 * walks from the object's own map through each base map; CCmdTarget's map holds only the end
 * marker and has no base, so every walk stops there. OnCmdMsg then calls the entry through the
 * signature it names.
 */
#include "fw/CCmdTarget.h"

#include "HandlerTypes.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            // The first match wins, so an entry in a derived map hides one in a base map. IDs
            // match a closed range, so an entry for 100 to 105 takes 103.
            if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*)
{
    // A zero high word means WM_COMMAND, with the low word as the notification code.
    UINT message = HIWORD(nCode) != 0 ? HIWORD(nCode) : WM_COMMAND;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, LOWORD(nCode), nID);
    if (entry == nullptr) return FALSE;
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    switch (entry->nSig) {
        case AfxSig_vv:
            (this->*entry->pfn)();
            return TRUE;
        case AfxSig_vNMHDRpl:
            // Notification handlers need the AFX_NOTIFY passed in pExtra; without it nothing is
            // called.
            if (notify == nullptr) return FALSE;
            (this->*handlerAs<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(*entry))(notify->pNMHDR, notify->pResult);
            return TRUE;
        case AfxSig_bNMHDRpl:
            if (notify == nullptr) return FALSE;
            return (this->*handlerAs<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(*entry))(notify->pNMHDR, notify->pResult);
        default:
            return FALSE;
    }
}
