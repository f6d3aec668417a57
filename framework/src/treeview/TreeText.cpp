#include "TreeText.h"

namespace fw {

int textWidth(const TreeView&, const TreeItem& item)
{
    // A fixed advance per character: 7 pixels for a single-byte one, 13 for a GBK
    // double-byte one; bold text one pixel wider per character.
    int width = 0;
    int characters = 0;
    for (std::size_t i = 0; i < item.text.size(); ++i, ++characters) {
        auto byte = static_cast<unsigned char>(item.text[i]);
        bool doubleByte = byte >= 0x81 && byte <= 0xFE && i + 1 < item.text.size();
        width += doubleByte ? 13 : 7;
        if (doubleByte) ++i;
    }
    if ((item.state & TVIS_BOLD) != 0) width += characters;
    return width;
}

}  // namespace fw
