// CObArray: the framework's growable array of CObject pointers.
//
// The array holds pointers only and owns none of the objects: removing an element or
// destroying the array leaves the object alive, and the caller deletes what it created.
// Indexes are checked: GetAt and operator[] on a bad index throw std::out_of_range (the
// framework would assert). Growth past INT_MAX elements (which an int index cannot reach)
// throws std::length_error.
#pragma once

#include <vector>

#include "fw/CObject.h"
#include "fw/Export.h"

class QZFW_API CObArray : public CObject {
public:
    CObArray() = default;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;
    ~CObArray() override;

    // How many elements the array holds.
    ///@{
    int GetSize() const noexcept { return static_cast<int>(m_items.size()); }
    int GetCount() const noexcept { return GetSize(); }
    ///@}
    // The last index, -1 for an empty array.
    int GetUpperBound() const noexcept { return GetSize() - 1; }
    // True when the array holds no element.
    bool IsEmpty() const noexcept { return m_items.empty(); }
    void SetSize(int newSize);  // new elements are null
    // Removes every element (the objects stay alive).
    void RemoveAll() noexcept { m_items.clear(); }

    // The element at `index`: GetAt and the const operator[] read it, ElementAt and the other
    // operator[] give it to change in place, SetAt replaces it, and SetAtGrow does too,
    // first growing the array with null elements up to `index`. A bad index throws
    // std::out_of_range (for SetAtGrow, a negative one).
    ///@{
    CObject* GetAt(int index) const;
    CObject*& ElementAt(int index);
    void SetAt(int index, CObject* object);
    void SetAtGrow(int index, CObject* object);
    CObject* operator[](int index) const { return GetAt(index); }
    CObject*& operator[](int index) { return ElementAt(index); }
    ///@}

    int Add(CObject* object);  // returns the new element's index
    // Inserts `count` copies of the pointer before `index`; an index past the end grows the
    // array with null elements first. A negative index or count throws std::out_of_range.
    void InsertAt(int index, CObject* object, int count = 1);
    // Removes `count` elements from `index` on (the objects stay alive); a range outside the
    // array throws std::out_of_range and removes nothing.
    void RemoveAt(int index, int count = 1);
    int Append(const CObArray& other);  // returns the index of the first appended element
    // Makes this array hold the same pointers as `other`, which may be this array.
    void Copy(const CObArray& other);

private:
    std::vector<CObject*> m_items;
};
