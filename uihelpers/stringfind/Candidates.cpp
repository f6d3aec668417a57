#include "Candidates.h"

#include <algorithm>
#include <cstring>

#include "GbkChars.h"

namespace stringfind {

int Candidates::Next(int from)
{
    if (from >= m_length || m_aids.matchesEmpty) return from;
    if (m_aids.anchored) return from == 0 ? 0 : m_length;
    m_nKnownBoundary = std::max(m_nKnownBoundary, from);
    return m_aids.prefix.empty() ? NextByFirstByte(from) : NextWithPrefix(from);
}

int Candidates::NextWithPrefix(int from)
{
    const std::string& prefix = m_aids.prefix;
    while (from < m_length) {
        const void* hit = memmem(m_text + from, m_length - from, prefix.data(), prefix.size());
        if (!hit) return m_length;
        const int position = static_cast<int>(static_cast<const unsigned char*>(hit) - m_text);
        if (IsBoundary(position)) return position;
        from = position + 1;
    }
    return m_length;
}

int Candidates::NextByFirstByte(int from)
{
    const bool* first = m_aids.firstBytes.data();
    const unsigned char* text = m_text;
    int position = from;
    while (position < m_length) {
        // Runs of text that no match can begin in are passed eight bytes at a time, with one
        // branch for all eight.
        while (position + 8 <= m_length) {
            const unsigned char* p = text + position;
            if (first[p[0]] | first[p[1]] | first[p[2]] | first[p[3]] | first[p[4]] | first[p[5]] | first[p[6]] |
                first[p[7]])
                break;
            position += 8;
        }
        for (const int stop = std::min(position + 8, m_length); position < stop; ++position) {
            if (first[text[position]] && IsBoundary(position)) return position;
        }
    }
    return m_length;
}

bool Candidates::IsBoundary(int position)
{
    // A byte below 0x81 always ends a character, so the boundary before `position` lies at
    // most one run of high bytes back; walk forward from there.
    int start = position;
    while (start > m_nKnownBoundary && m_text[start - 1] >= 0x81) --start;
    while (start < position) start += CharLength(m_text + start, m_text + m_length);
    m_nKnownBoundary = start;
    return start == position;
}

}  // namespace stringfind
