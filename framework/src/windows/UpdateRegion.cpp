#include "UpdateRegion.h"

namespace fw {

namespace {

// Appends to `out` the parts of `from` that lie outside `cut` (at most four rectangles).
void subtract(const RECT& from, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap;
    if (!IntersectRect(&overlap, &from, &cut)) {
        out.push_back(from);
        return;
    }
    if (from.top < overlap.top) out.push_back({from.left, from.top, from.right, overlap.top});
    if (overlap.bottom < from.bottom) out.push_back({from.left, overlap.bottom, from.right, from.bottom});
    if (from.left < overlap.left) out.push_back({from.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < from.right) out.push_back({overlap.right, overlap.top, from.right, overlap.bottom});
}

}  // namespace

void UpdateRegion::invalidate(const RECT& rect, bool erase)
{
    if (IsRectEmpty(&rect)) return;
    // Only the part not yet in the region is added, so the parts never overlap.
    std::vector<RECT> fresh{rect};
    for (const RECT& part : m_parts) {
        std::vector<RECT> rest;
        for (const RECT& piece : fresh) subtract(piece, part, rest);
        fresh.swap(rest);
    }
    m_parts.insert(m_parts.end(), fresh.begin(), fresh.end());
    m_erase = m_erase || erase;
}

void UpdateRegion::validate(const RECT& rect)
{
    std::vector<RECT> rest;
    for (const RECT& part : m_parts) subtract(part, rect, rest);
    m_parts.swap(rest);
    if (m_parts.empty()) m_erase = false;
}

void UpdateRegion::clear()
{
    m_parts.clear();
    m_erase = false;
}

RECT UpdateRegion::bounds() const
{
    RECT total{0, 0, 0, 0};
    for (const RECT& part : m_parts) UnionRect(&total, &total, &part);
    return total;
}

}  // namespace fw
