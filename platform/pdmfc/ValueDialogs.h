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
    // The date as given (GBK text in the dialog's format; empty: none picked).
    explicit CSelectDate(CString date = "");
    // Copy the date text.
    ///@{
    CSelectDate(const CSelectDate& other);
    CSelectDate& operator=(const CSelectDate& other);
    ///@}
    virtual ~CSelectDate();

    CString m_strDate;  // the date picked, as text (GBK); empty when none
};

// A one-line text the user enters, under a title.
class QZ_MODULE_API CEnterString {
public:
    // The dialog's title and the text it starts with, both GBK.
    CEnterString(CString title = "", CString value = "");
    // Copy the title and the text.
    ///@{
    CEnterString(const CEnterString& other);
    CEnterString& operator=(const CEnterString& other);
    ///@}
    virtual ~CEnterString();

    CString m_strTitle;  // the dialog's title (GBK)
    CString m_strValue;  // the text entered (GBK)
};

// A password the user enters, under a title.
class QZ_MODULE_API CEnterPassword {
public:
    // The dialog's title and the password it starts with, both GBK.
    CEnterPassword(CString title = "", CString password = "");
    // Copy the title and the password; the password is kept in plain text, as given.
    ///@{
    CEnterPassword(const CEnterPassword& other);
    CEnterPassword& operator=(const CEnterPassword& other);
    ///@}
    virtual ~CEnterPassword();

    CString m_strTitle;     // the dialog's title (GBK)
    CString m_strPassword;  // the password entered, in plain text (GBK)
};

// A number the user enters, under a title, at most m_nLimit.
class QZ_MODULE_API CEnterInt {
public:
    // The number the dialog starts with, its title (GBK) and the limit, as given.
    CEnterInt(int value = 0, CString title = "", int limit = 0);
    // Copy the three members.
    ///@{
    CEnterInt(const CEnterInt& other);
    CEnterInt& operator=(const CEnterInt& other);
    ///@}
    virtual ~CEnterInt();

    int m_nValue;        // the number entered
    CString m_strTitle;  // the dialog's title (GBK)
    int m_nLimit;        // the limit as given; the framework's dialog gives it its meaning
};

// The framework's folder chooser: its settings as the caller gave them.
class QZ_MODULE_API CSelectFolderDialog {
public:
    // Keeps the settings as given; null texts are kept as empty ones. Opens nothing.
    CSelectFolderDialog(int openAtStart = 0, LPCTSTR startFolder = nullptr, UINT flags = 6, LPCTSTR filter = nullptr,
                        CWnd* parent = nullptr);
    virtual ~CSelectFolderDialog();

    // The settings as the caller gave them; the framework's dialog gives them their meaning:
    // an opening switch, the folder it starts in (GBK), its style flags, a file filter (GBK)
    // and its parent window (not owned, possibly null).
    ///@{
    int m_nOpenAtStart;
    CString m_strStartFolder;
    UINT m_nFlags;
    CString m_strFilter;
    CWnd* m_pParent;
    ///@}
};

// The system's folder browser: a plain record, assigned as one block of bytes. The prompt
// is not copied: the record points at the caller's text, which must outlive it.
struct QZ_MODULE_API CSHBrowseDlg {
    // The default prompt asks, after a line break, to choose a folder.
    CSHBrowseDlg(HWND owner = nullptr, LPCTSTR prompt = "\n\xC7\xEB\xD1\xA1\xD4\xF1\xCE\xC4\xBC\xFE\xBC\xD0:");
    // Copies the whole record, byte for byte (the prompt pointer, not its text); returns it.
    CSHBrowseDlg& operator=(const CSHBrowseDlg& other);

    HWND m_hOwner;              // the browser's owner window, null for none; not owned
    LPCTSTR m_pszPrompt;        // the prompt above the folder tree (GBK); the caller's text
    char m_szFolder[MAX_PATH];  // the chosen folder, empty before one is chosen
};
