// The framework library's members of the two ActiveX window objects: their run-time classes.
#include "QZUserSettings/Calendar.h"
#include "QZUserSettings/TabViewCtrl.h"

IMPLEMENT_DYNAMIC(CTabViewCtrl, CWnd)

IMPLEMENT_DYNAMIC(CCalendar, CWnd)
