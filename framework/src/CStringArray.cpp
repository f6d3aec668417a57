/*
 * Forwards each operation on the CString vector m_items to a shared fw helper and passes kName
 * along with it. SetAt writes through ElementAt, so it uses the same CheckedAt lookup as GetAt.
 */
#include "fw/CStringArray.h"

#include "ArrayRules.h"

namespace {

// The class name passed to every fw helper call in this file.
constexpr const char kName[] = "CStringArray";

}  // namespace

void CStringArray::SetSize(int newSize)
{
    fw::SetSize(m_items, newSize, kName);
}

const CString& CStringArray::GetAt(int index) const
{
    return fw::CheckedAt(m_items, index, kName);
}

CString& CStringArray::ElementAt(int index)
{
    return fw::CheckedAt(m_items, index, kName);
}

void CStringArray::SetAt(int index, const CString& value)
{
    ElementAt(index) = value;
}

void CStringArray::SetAtGrow(int index, const CString& value)
{
    fw::SetAtGrow(m_items, index, value, kName);
}

int CStringArray::Add(const CString& value)
{
    return fw::Add(m_items, value, kName);
}

void CStringArray::InsertAt(int index, const CString& value, int count)
{
    fw::InsertAt(m_items, index, value, count, kName);
}

void CStringArray::RemoveAt(int index, int count)
{
    fw::RemoveAt(m_items, index, count, kName);
}

int CStringArray::Append(const CStringArray& other)
{
    return fw::Append(m_items, other.m_items, kName);
}

void CStringArray::Copy(const CStringArray& other)
{
    // Copying an array onto itself leaves m_items untouched.
    if (this != &other) m_items = other.m_items;
}
