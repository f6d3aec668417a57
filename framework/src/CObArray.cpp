/*
 * Holds CObject pointers in m_items and passes each operation to the shared array rules, with
 * kName naming the class in their exception messages. The array holds only the pointers:
 * destruction, removal and Copy leave the pointed-to objects alone.
 */
#include "fw/CObArray.h"

#include "ArrayRules.h"

namespace {

constexpr const char kName[] = "CObArray";

}  // namespace

CObArray::~CObArray() = default;

void CObArray::SetSize(int newSize)
{
    fw::SetSize(m_items, newSize, kName);
}

CObject* CObArray::GetAt(int index) const
{
    return fw::CheckedAt(m_items, index, kName);
}

CObject*& CObArray::ElementAt(int index)
{
    return fw::CheckedAt(m_items, index, kName);
}

void CObArray::SetAt(int index, CObject* object)
{
    // Goes through ElementAt, so an index outside the array throws instead of growing it.
    ElementAt(index) = object;
}

void CObArray::SetAtGrow(int index, CObject* object)
{
    fw::SetAtGrow(m_items, index, object, kName);
}

int CObArray::Add(CObject* object)
{
    return fw::Add(m_items, object, kName);
}

void CObArray::InsertAt(int index, CObject* object, int count)
{
    fw::InsertAt(m_items, index, object, count, kName);
}

void CObArray::RemoveAt(int index, int count)
{
    fw::RemoveAt(m_items, index, count, kName);
}

int CObArray::Append(const CObArray& other)
{
    return fw::Append(m_items, other.m_items, kName);
}

void CObArray::Copy(const CObArray& other)
{
    if (this != &other) m_items = other.m_items;
}
