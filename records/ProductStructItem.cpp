/*
 * Comparison functions that order two product structure items for a sort: by item number, by up
 * code, by code ascending or descending, or by code in numbered order. Each takes two item
 * pointers and returns negative, zero or positive, as the text comparisons do.
 */
#include "QZUserSettings/ProductStructItem.h"

#include <cstdint>

#include "fw/TextCompare.h"
#include "records/CodeNumberOrder.h"
#include "records/Difference.h"
#include "records/ShortCodeOrder.h"

int CProductStructItem::CompByItemNo(const CProductStructItem* first, const CProductStructItem* second)
{
    // The difference is taken in 64 bits, so two item numbers far apart, such as INT_MAX and -1,
    // cannot overflow before ClampToInt narrows it.
    return ClampToInt(std::int64_t{first->m_nItemNo} - second->m_nItemNo);
}

int CProductStructItem::CompByUpCode(const CProductStructItem* first, const CProductStructItem* second)
{
    return lstrcmpA(first->m_strUpCode, second->m_strUpCode);
}

int CProductStructItem::CompByCode(const CProductStructItem* first, const CProductStructItem* second)
{
    return lstrcmpA(first->m_strCode, second->m_strCode);
}

int CProductStructItem::DownCompByCode(const CProductStructItem* first, const CProductStructItem* second)
{
    // Negating the text comparison reverses CompByCode's order.
    return -lstrcmpA(first->m_strCode, second->m_strCode);
}

int CProductStructItem::CompByCodeNum(const CProductStructItem* first, const CProductStructItem* second)
{
    // Short plain codes, almost all of them, are read in chunks; the others byte by byte.
    int result = CompareShortCodes(first->m_strCode, second->m_strCode);
    // kNotShortCodes marks either code as not short and plain; CompareCodeNumbers then applies the
    // full rules.
    return result != kNotShortCodes ? result : CompareCodeNumbers(first->m_strCode, second->m_strCode);
}
