// CPoint, CSize and CRect: the framework's value forms of POINT, SIZE and RECT. They add
// constructors and a few conveniences and keep the platform's layouts, so each passes
// wherever its structure is expected.
#pragma once

#include "fw/WinGdi.h"

// A point, in pixels of the coordinates it was taken in.
class CPoint : public POINT {
public:
    // The origin, the point (x0, y0), or a copy of a POINT.
    ///@{
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int x0, int y0) noexcept : POINT{x0, y0} {}
    CPoint(POINT point) noexcept : POINT(point) {}
    ///@}

    // Equal when both coordinates are.
    ///@{
    bool operator==(POINT other) const noexcept { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const noexcept { return !(*this == other); }
    ///@}
    // The point moved by `offset`, forwards or back.
    ///@{
    CPoint operator+(POINT offset) const noexcept { return CPoint(x + offset.x, y + offset.y); }
    CPoint operator-(POINT offset) const noexcept { return CPoint(x - offset.x, y - offset.y); }
    ///@}
};

// A width and a height, in pixels.
class CSize : public SIZE {
public:
    // No size, cx0 by cy0, or a copy of a SIZE.
    ///@{
    CSize() noexcept : SIZE{0, 0} {}
    CSize(int cx0, int cy0) noexcept : SIZE{cx0, cy0} {}
    CSize(SIZE size) noexcept : SIZE(size) {}
    ///@}

    // Equal when both measures are.
    ///@{
    bool operator==(SIZE other) const noexcept { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const noexcept { return !(*this == other); }
    ///@}
};

// Edges as RECT keeps them: left and top inside, right and bottom outside.
class CRect : public RECT {
public:
    // The empty rectangle at the origin; the edges left, top, right, bottom; a copy of a RECT;
    // the rectangle of that size with that top left corner.
    ///@{
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT& rect) noexcept : RECT(rect) {}
    CRect(POINT topLeft, SIZE size) noexcept : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    ///@}

    // Its width, height and size (negative when the edges are the wrong way round).
    ///@{
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    ///@}
    // Its top left corner, its bottom right corner (outside it) and its centre, rounded
    // towards zero.
    ///@{
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    ///@}
    // The Win32 calls of the same names on this rectangle (fw/WinGdi.h): whether it has no
    // area, whether it holds `point`, moving it, and growing it on every side (shrinking for
    // negative amounts).
    ///@{
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }
    void OffsetRect(int dx, int dy) noexcept { ::OffsetRect(this, dx, dy); }
    void InflateRect(int dx, int dy) noexcept { ::InflateRect(this, dx, dy); }
    ///@}

    // This rectangle where a pointer to a RECT is expected.
    ///@{
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }
    ///@}
    // Equal when all four edges are.
    ///@{
    bool operator==(const RECT& other) const noexcept { return ::EqualRect(this, &other) != 0; }
    bool operator!=(const RECT& other) const noexcept { return !(*this == other); }
    ///@}
};
