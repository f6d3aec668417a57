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

    // How many elements the array holds.
    ///@{
    int GetSize() const noexcept { return static_cast<int>(m_items.size()); }
    int GetCount() const noexcept { return GetSize(); }
    ///@}
    // The last index, -1 for an empty array.
    int GetUpperBound() const noexcept { return GetSize() - 1; }
    // True when the array holds no element.
    bool IsEmpty() const noexcept { return m_items.empty(); }
    // Makes the array hold `newSize` elements, cutting it or adding empty strings; a negative
    // size throws std::out_of_range.
    void SetSize(int newSize);
    // Removes every element.
    void RemoveAll() noexcept { m_items.clear(); }

    // The element at `index`: GetAt and the const operator[] read it, ElementAt and the other
    // operator[] give it to change in place, SetAt replaces it with a copy of `value` (which
    // may be an element of this array), and SetAtGrow does too, first growing the array with
    // empty strings up to `index`. A bad index throws std::out_of_range (for SetAtGrow, a
    // negative one).
    ///@{
    const CString& GetAt(int index) const;
    CString& ElementAt(int index);
    void SetAt(int index, const CString& value);
    void SetAtGrow(int index, const CString& value);
    const CString& operator[](int index) const { return GetAt(index); }
    CString& operator[](int index) { return ElementAt(index); }
    ///@}

    int Add(const CString& value);  // returns the new element's index
    // Inserts `count` copies of `value` before `index`; an index past the end grows the array
    // with empty strings first. A negative index or count throws std::out_of_range.
    void InsertAt(int index, const CString& value, int count = 1);
    // Removes `count` elements from `index` on; a range outside the array throws
    // std::out_of_range and removes nothing.
    void RemoveAt(int index, int count = 1);
    int Append(const CStringArray& other);  // returns the index of the first appended element
    // Makes this array hold copies of `other`'s strings; `other` may be this array.
    void Copy(const CStringArray& other);

private:
    std::vector<CString> m_items;
};
