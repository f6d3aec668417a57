// The framework library's members of the input dialogs' values and the folder choosers.
#include "pdmfc/ValueDialogs.h"

// Stores the date text as given; no format is checked here.
CSelectDate::CSelectDate(CString date) : m_strDate(date) {}
CSelectDate::~CSelectDate() = default;

CEnterString::CEnterString(CString title, CString value) : m_strTitle(title), m_strValue(value) {}
CEnterString::~CEnterString() = default;

CEnterPassword::CEnterPassword(CString title, CString password) : m_strTitle(title), m_strPassword(password) {}
CEnterPassword::~CEnterPassword() = default;

// Only keeps the value, title and limit; nothing compares the value with the limit here.
CEnterInt::CEnterInt(int value, CString title, int limit) : m_nValue(value), m_strTitle(title), m_nLimit(limit) {}
CEnterInt::~CEnterInt() = default;

CSelectFolderDialog::CSelectFolderDialog(int openAtStart, LPCTSTR startFolder, UINT flags, LPCTSTR filter, CWnd* parent)
    : m_nOpenAtStart(openAtStart),
      m_strStartFolder(startFolder),
      m_nFlags(flags),
      m_strFilter(filter),
      m_pParent(parent)
{
}
CSelectFolderDialog::~CSelectFolderDialog() = default;

// m_szFolder starts zeroed, so it holds an empty, terminated text from the start.
CSHBrowseDlg::CSHBrowseDlg(HWND owner, LPCTSTR prompt) : m_hOwner(owner), m_pszPrompt(prompt), m_szFolder{} {}
