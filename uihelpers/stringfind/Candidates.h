// Where in a GBK text a match may start: the positions, at character boundaries, whose
// first byte can begin a match (or that begin with the program's fixed prefix).
#pragma once

#include "StringFindProgram.h"

namespace stringfind {

class Candidates {
public:
    Candidates(const SearchAids& aids, const unsigned char* text, int length)
        : m_aids(aids), m_text(text), m_length(length)
    {
    }

    // The first candidate at or after `from`, which must be a character boundary and not
    // before any position asked about earlier; `length` when there is none.
    int Next(int from);
    // True when a match may start at `position`, a character boundary.
    bool At(int position) const
    {
        if (m_aids.anchored && position > 0) return false;
        if (m_aids.matchesEmpty) return true;
        return position < m_length && m_aids.firstBytes[m_text[position]];
    }

private:
    int NextWithPrefix(int from);
    int NextByFirstByte(int from);
    // True when `position` starts a character; positions asked about only grow.
    bool IsBoundary(int position);

    const SearchAids& m_aids;
    const unsigned char* m_text;
    int m_length;
    int m_nKnownBoundary = 0;  // a character boundary at or before every later question
};

}  // namespace stringfind
