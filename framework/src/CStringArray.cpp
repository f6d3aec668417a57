#include "fw/CStringArray.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

void checkIndex(int index, int size)
{
    if (index < 0 || index >= size) throw std::out_of_range("CStringArray index out of range");
}

// Checks that `count` more elements after the first `size` leave the array within the
// INT_MAX elements an int index can reach; throws std::length_error otherwise.
void checkGrowth(int size, int count)
{
    if (std::int64_t{size} + count > INT_MAX) throw std::length_error("CStringArray would exceed INT_MAX elements");
}

}  // namespace

void CStringArray::SetSize(int newSize)
{
    if (newSize < 0) throw std::out_of_range("CStringArray size is negative");
    m_items.resize(static_cast<size_t>(newSize));
}

const CString& CStringArray::GetAt(int index) const
{
    checkIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

CString& CStringArray::ElementAt(int index)
{
    checkIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

void CStringArray::SetAt(int index, const CString& value)
{
    ElementAt(index) = value;
}

void CStringArray::SetAtGrow(int index, const CString& value)
{
    if (index < 0) throw std::out_of_range("CStringArray index is negative");
    checkGrowth(index, 1);
    CString keep(value);  // value may be an element, which growing the array would move
    if (index >= GetSize()) SetSize(index + 1);
    m_items[static_cast<size_t>(index)] = std::move(keep);
}

int CStringArray::Add(const CString& value)
{
    checkGrowth(GetSize(), 1);
    m_items.push_back(value);
    return GetSize() - 1;
}

void CStringArray::InsertAt(int index, const CString& value, int count)
{
    if (index < 0 || count < 0) throw std::out_of_range("CStringArray insertion out of range");
    checkGrowth(std::max(index, GetSize()), count);
    CString keep(value);  // value may be an element, which growing the array would move
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), keep);
}

void CStringArray::RemoveAt(int index, int count)
{
    if (count < 0 || index < 0 || index > GetSize() - count)
        throw std::out_of_range("CStringArray removal out of range");
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

int CStringArray::Append(const CStringArray& other)
{
    int first = GetSize();
    checkGrowth(first, other.GetSize());
    if (this == &other) {
        // Inserting a vector's own elements into it is not allowed; append from a copy.
        auto copy = other.m_items;
        m_items.insert(m_items.end(), copy.begin(), copy.end());
    } else {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    return first;
}

void CStringArray::Copy(const CStringArray& other)
{
    if (this != &other) m_items = other.m_items;
}
