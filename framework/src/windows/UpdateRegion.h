// A window's update region: the parts of its client area that were invalidated and not yet
// validated, kept as non-overlapping rectangles, and whether the background is to be erased.
#pragma once

#include <vector>

#include "fw/WinGdi.h"

namespace fw {

class UpdateRegion {
public:
    void invalidate(const RECT& rect, bool erase);
    void validate(const RECT& rect);
    void clear();

    bool empty() const { return m_parts.empty(); }
    bool needsErase() const { return m_erase; }
    void clearErase() { m_erase = false; }
    // The smallest rectangle holding the region; all zeros when it is empty.
    RECT bounds() const;

private:
    std::vector<RECT> m_parts;
    bool m_erase = false;
};

}  // namespace fw
