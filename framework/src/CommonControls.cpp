// Registration of the common-control classes.
#include "fw/CommCtrl.h"
#include "treeview/TreeViewProcedure.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls)
{
    if (controls == nullptr || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    if ((controls->dwICC & ICC_TREEVIEW_CLASSES) != 0) {
        WNDCLASSA treeView{};
        treeView.style = CS_DBLCLKS;
        treeView.lpfnWndProc = fw::treeViewProcedure;
        treeView.cbWndExtra = sizeof(void*);
        treeView.hInstance = GetModuleHandleA(nullptr);
        treeView.lpszClassName = WC_TREEVIEWA;
        RegisterClassA(&treeView);  // a second call finds the class there already
    }
    return TRUE;
}
