// Copy operations of the input dialogs' values and the folder browser record.
#include <cstring>

#include "pdmfc/ValueDialogs.h"

// The four value types copy member by member.
CSelectDate::CSelectDate(const CSelectDate& other) = default;
CSelectDate& CSelectDate::operator=(const CSelectDate& other) = default;

CEnterString::CEnterString(const CEnterString& other) = default;
CEnterString& CEnterString::operator=(const CEnterString& other) = default;

CEnterPassword::CEnterPassword(const CEnterPassword& other) = default;
CEnterPassword& CEnterPassword::operator=(const CEnterPassword& other) = default;

CEnterInt::CEnterInt(const CEnterInt& other) = default;
CEnterInt& CEnterInt::operator=(const CEnterInt& other) = default;

// Assignment copies every byte of the other browser record over this one; memmove allows the
// source and the destination to be the same object.
CSHBrowseDlg& CSHBrowseDlg::operator=(const CSHBrowseDlg& other)
{
    std::memmove(static_cast<void*>(this), &other, sizeof *this);
    return *this;
}
