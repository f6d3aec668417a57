// Small helpers for tests of the product-structure orderings.
#pragma once

#include "QZUserSettings/ProductStructItem.h"

// An item with just the given code.
inline CProductStructItem ItemWithCode(const CString& code)
{
    CProductStructItem item;
    item.m_strCode = code;
    return item;
}

inline int Sign(int value)
{
    return (value > 0) - (value < 0);
}
