// CStringArray: the framework's growable array of CString. Indexes are checked: GetAt and
// operator[] on a bad index throw std::out_of_range (the framework would assert). Growth
// past INT_MAX elements (which an int index cannot reach) throws std::length_error.
#pragma once

#include <vector>

#include "fw/CString.h"
#include "fw/Export.h"

class QZFW_API CStringArray {
public:
    CStringArray() = default;

    int GetSize() const noexcept { return static_cast<int>(m_items.size()); }
    int GetCount() const noexcept { return GetSize(); }
    int GetUpperBound() const noexcept { return GetSize() - 1; }
    bool IsEmpty() const noexcept { return m_items.empty(); }
    void SetSize(int newSize);
    void RemoveAll() noexcept { m_items.clear(); }

    const CString& GetAt(int index) const;
    CString& ElementAt(int index);
    void SetAt(int index, const CString& value);
    void SetAtGrow(int index, const CString& value);
    const CString& operator[](int index) const { return GetAt(index); }
    CString& operator[](int index) { return ElementAt(index); }

    int Add(const CString& value);  // returns the new element's index
    void InsertAt(int index, const CString& value, int count = 1);
    void RemoveAt(int index, int count = 1);
    int Append(const CStringArray& other);  // returns the index of the first appended element
    void Copy(const CStringArray& other);

private:
    std::vector<CString> m_items;
};
