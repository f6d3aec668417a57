#include "fw/CObArray.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace {

void checkIndex(int index, int size)
{
    if (index < 0 || index >= size) throw std::out_of_range("CObArray index out of range");
}

// Checks that `count` more elements after the first `size` leave the array within the
// INT_MAX elements an int index can reach; throws std::length_error otherwise.
void checkGrowth(int size, int count)
{
    if (std::int64_t{size} + count > INT_MAX) throw std::length_error("CObArray would exceed INT_MAX elements");
}

}  // namespace

CObArray::~CObArray() = default;

void CObArray::SetSize(int newSize)
{
    if (newSize < 0) throw std::out_of_range("CObArray size is negative");
    m_items.resize(static_cast<size_t>(newSize), nullptr);
}

CObject* CObArray::GetAt(int index) const
{
    checkIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

CObject*& CObArray::ElementAt(int index)
{
    checkIndex(index, GetSize());
    return m_items[static_cast<size_t>(index)];
}

void CObArray::SetAt(int index, CObject* object)
{
    ElementAt(index) = object;
}

void CObArray::SetAtGrow(int index, CObject* object)
{
    if (index < 0) throw std::out_of_range("CObArray index is negative");
    checkGrowth(index, 1);
    if (index >= GetSize()) SetSize(index + 1);
    m_items[static_cast<size_t>(index)] = object;
}

int CObArray::Add(CObject* object)
{
    checkGrowth(GetSize(), 1);
    m_items.push_back(object);
    return GetSize() - 1;
}

void CObArray::InsertAt(int index, CObject* object, int count)
{
    if (index < 0 || count < 0) throw std::out_of_range("CObArray insertion out of range");
    checkGrowth(std::max(index, GetSize()), count);
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), object);
}

void CObArray::RemoveAt(int index, int count)
{
    if (count < 0 || index < 0 || index > GetSize() - count) throw std::out_of_range("CObArray removal out of range");
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

int CObArray::Append(const CObArray& other)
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

void CObArray::Copy(const CObArray& other)
{
    if (this != &other) m_items = other.m_items;
}
