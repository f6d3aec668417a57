// GBK characters as the pattern search reads them: a lead byte 0x81-0xFE followed by a
// trail byte 0x40-0x7E or 0x80-0xFE is one character; every other byte is one by itself.
#pragma once

namespace stringfind {

inline bool IsLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

inline bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

// Bytes of the character at `p` (1 or 2); `end` bounds the text.
inline int CharLength(const unsigned char* p, const unsigned char* end)
{
    return (IsLeadByte(p[0]) && end - p >= 2 && IsTrailByte(p[1])) ? 2 : 1;
}

// The character's code: its byte, or lead * 256 + trail for a double-byte character.
inline unsigned CharCode(const unsigned char* p, int length)
{
    return length == 2 ? p[0] * 256u + p[1] : p[0];
}

}  // namespace stringfind
