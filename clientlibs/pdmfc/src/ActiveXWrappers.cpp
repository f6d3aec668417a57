// The framework library's members of the two ActiveX window objects: their run-time classes.
#include "pdmfc/Calendar.h"
#include "pdmfc/TabViewCtrl.h"

IMPLEMENT_DYNAMIC(CTabViewCtrl, CWnd)

IMPLEMENT_DYNAMIC(CCalendar, CWnd)
