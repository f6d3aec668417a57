// CCmdTarget: a framework object that handles commands and notifications through its
// message map (fw/MessageMap.h).
#pragma once

#include "fw/CObject.h"
#include "fw/Export.h"
#include "fw/MessageMap.h"

class QZFW_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    // The class's message map; each class with a DECLARE_MESSAGE_MAP() answers its own.
    ///@{
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    ///@}

    // Finds and calls the handler of a command or notification. nCode carries the message
    // in its high word (0 for WM_COMMAND) and the notification code in its low word;
    // pExtra is an AFX_NOTIFY for notifications. TRUE when a handler took it (for an
    // ON_NOTIFY_REFLECT_EX handler, what the handler answered). No handler: FALSE.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    // The first entry of this object's maps, most derived first, for that message, code and id.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
};
