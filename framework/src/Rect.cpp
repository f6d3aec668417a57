// The platform's rectangle helpers.
#include <algorithm>

#include "fw/WinGdi.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr) return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null rectangle counts as empty, as does one with zero or negative width or height:
    // {2,2,2,5} is empty.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Left and top edges are inside, right and bottom outside: in {0,0,10,10} the point (9,9) is
    // in and (10,5) is not.
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr) return FALSE;
    *rect = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect == nullptr) return FALSE;
    *rect = {rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b)
{
    if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
    RECT overlap{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    // Disjoint inputs such as {0,0,2,2} and {5,5,8,8} give the overlap {5,5,2,2}, which is empty,
    // so result is zeroed and FALSE returned.
    if (IsRectEmpty(&overlap)) return SetRectEmpty(result) && FALSE;
    *result = overlap;
    return TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b)
{
    if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
    // An empty input adds nothing, so the other one is taken as it is rather than stretching the
    // bounds to reach it.
    if (IsRectEmpty(a)) {
        *result = *b;
    } else if (IsRectEmpty(b)) {
        *result = *a;
    } else {
        *result = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
    }
    // Only when both inputs are empty is the result empty; it is then zeroed and FALSE returned.
    if (IsRectEmpty(result)) return SetRectEmpty(result) && FALSE;
    return TRUE;
}
