// The values behind the client framework's small input dialogs: a date, a text, a password,
// a number, and the two folder choosers. Showing the dialogs is the framework library's
// work; these classes are copied and assigned as plain values. Copies share string buffers
// until either side changes one (copy on write); nothing here fails or locks.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class CWnd;

// The date the user picked, as text.
class QZ_MODULE_API CSelectDate {
public:
    explicit CSelectDate(CString date = "");
    CSelectDate(const CSelectDate& other);
    CSelectDate& operator=(const CSelectDate& other);
    virtual ~CSelectDate();

    CString m_strDate;
};

// A one-line text the user enters, under a title.
class QZ_MODULE_API CEnterString {
public:
    CEnterString(CString title = "", CString value = "");
    CEnterString(const CEnterString& other);
    CEnterString& operator=(const CEnterString& other);
    virtual ~CEnterString();

    CString m_strTitle;
    CString m_strValue;
};

// A password the user enters, under a title.
class QZ_MODULE_API CEnterPassword {
public:
    CEnterPassword(CString title = "", CString password = "");
    CEnterPassword(const CEnterPassword& other);
    CEnterPassword& operator=(const CEnterPassword& other);
    virtual ~CEnterPassword();

    CString m_strTitle;
    CString m_strPassword;
};

// A number the user enters, under a title, at most m_nLimit.
class QZ_MODULE_API CEnterInt {
public:
    CEnterInt(int value = 0, CString title = "", int limit = 0);
    CEnterInt(const CEnterInt& other);
    CEnterInt& operator=(const CEnterInt& other);
    virtual ~CEnterInt();

    int m_nValue;
    CString m_strTitle;
    int m_nLimit;
};

// The framework's folder chooser: its settings as the caller gave them.
class QZ_MODULE_API CSelectFolderDialog {
public:
    CSelectFolderDialog(int openAtStart = 0, LPCTSTR startFolder = nullptr, UINT flags = 6, LPCTSTR filter = nullptr,
                        CWnd* parent = nullptr);
    virtual ~CSelectFolderDialog();

    int m_nOpenAtStart;
    CString m_strStartFolder;
    UINT m_nFlags;
    CString m_strFilter;
    CWnd* m_pParent;
};

// The system's folder browser: a plain record, assigned as one block of bytes. The prompt
// is not copied: the record points at the caller's text, which must outlive it.
struct QZ_MODULE_API CSHBrowseDlg {
    // The default prompt asks, after a line break, to choose a folder.
    CSHBrowseDlg(HWND owner = nullptr, LPCTSTR prompt = "\n\xC7\xEB\xD1\xA1\xD4\xF1\xCE\xC4\xBC\xFE\xBC\xD0:");
    CSHBrowseDlg& operator=(const CSHBrowseDlg& other);

    HWND m_hOwner;
    LPCTSTR m_pszPrompt;
    char m_szFolder[MAX_PATH];  // the chosen folder, empty before one is chosen
};
