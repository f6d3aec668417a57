/*
 * Holds the members of a bracket expression: byte codes below 256 in a 256-bit set, and
 * double-byte characters as inclusive ranges. Encode writes a bitmap of kSetBitmapSize bytes, then
 * a 16-bit range count and each range's first and last code, all high byte first.
 */
#include "CharSet.h"

#include <algorithm>

#include "StringFindProgram.h"

namespace stringfind {

void CharSet::Add(unsigned first, unsigned last)
{
    // A range that crosses 255 is split: Add(250, 300) sets bits 250 to 255 and stores the range
    // (256, 300).
    for (unsigned code = first; code <= std::min(last, 255u); ++code) m_singles.set(code);
    if (last > 255) m_doubles.emplace_back(std::max(first, 256u), last);
}

int CharSet::EncodedSize() const
{
    return kSetBitmapSize + 2 + 4 * static_cast<int>(m_doubles.size());
}

std::vector<unsigned char> CharSet::Encode() const
{
    std::vector<unsigned char> bytes(kSetBitmapSize, 0);
    // Code c sets bit c % 8 of byte c / 8, so code 65 sets bit 1 of byte 8.
    for (unsigned code = 0; code < 256; ++code)
        if (m_singles.test(code)) bytes[code / 8] |= static_cast<unsigned char>(1u << (code % 8));
    const auto put16 = [&bytes](unsigned value) {
        bytes.push_back(static_cast<unsigned char>(value >> 8));
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    };
    put16(static_cast<unsigned>(m_doubles.size()));
    for (const auto& [first, last] : m_doubles) {
        put16(first);
        put16(last);
    }
    return bytes;
}

}  // namespace stringfind
