#include "Candidates.h"

#include <algorithm>
#include <cstring>

#include "GbkChars.h"

namespace stringfind {

bool Candidates::At(int position) const
{
    if (m_aids.anchored && position > 0) return false;
    if (m_aids.matchesEmpty) return true;
    return position < m_length && m_aids.firstBytes[m_text[position]];
}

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
    for (int position = from; position < m_length; ++position) {
        if (!first[m_text[position]]) continue;
        if (IsBoundary(position)) return position;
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
