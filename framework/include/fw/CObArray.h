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

    int GetSize() const noexcept { return static_cast<int>(m_items.size()); }
    int GetCount() const noexcept { return GetSize(); }
    int GetUpperBound() const noexcept { return GetSize() - 1; }
    bool IsEmpty() const noexcept { return m_items.empty(); }
    void SetSize(int newSize);  // new elements are null
    void RemoveAll() noexcept { m_items.clear(); }

    CObject* GetAt(int index) const;
    CObject*& ElementAt(int index);
    void SetAt(int index, CObject* object);
    void SetAtGrow(int index, CObject* object);
    CObject* operator[](int index) const { return GetAt(index); }
    CObject*& operator[](int index) { return ElementAt(index); }

    int Add(CObject* object);  // returns the new element's index
    void InsertAt(int index, CObject* object, int count = 1);
    void RemoveAt(int index, int count = 1);
    int Append(const CObArray& other);  // returns the index of the first appended element
    void Copy(const CObArray& other);

private:
    std::vector<CObject*> m_items;
};
