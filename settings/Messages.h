// The message boxes of the settings manager. Each is modal, has no owner window and shows
// GBK text; the call returns when the user has closed the box.
#pragma once

#include "fw/CString.h"

namespace qzmodule {

// Asks whether the stored file `filePathName` may be overwritten. False only when the answer
// is No.
bool AskOverwrite(const CString& filePathName);

// Says that uploading `filePathName` failed.
void ShowUploadFailed(const CString& filePathName);

// Says that setting (flag nonzero) or clearing (flag 0) the downloaded mark failed.
void ShowMarkFailed(int flag);

}  // namespace qzmodule
