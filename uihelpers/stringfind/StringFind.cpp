// The members of CStringFind that the framework library supplies: construction, compiling
// and searching.
#include "pdmfc/StringFind.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Compiler.h"
#include "Matcher.h"
#include "StringFindProgram.h"

using stringfind::StringFindProgram;

CStringFind::CStringFind()
    : m_nEmit(0), m_nGroups(0), m_pProgram(nullptr), m_startp{}, m_endp{}, m_nFound(-1), m_pEmit(nullptr), m_nSize(0)
{
}

CStringFind::~CStringFind()
{
    // The program is reference-counted, and Release frees it only with the last reference.
    if (m_pProgram) m_pProgram->Release();
}

void CStringFind::forgetMatch()
{
    std::fill(std::begin(m_startp), std::end(m_startp), nullptr);
    std::fill(std::begin(m_endp), std::end(m_endp), nullptr);
    m_nFound = -1;
}

BOOL CStringFind::Compile(LPCTSTR pattern)
{
    // The old match is cleared first, so GetMatch fails until the next Find even when compiling
    // fails.
    forgetMatch();
    if (m_pProgram) m_pProgram->Release();
    m_pProgram = nullptr;
    m_nGroups = 0;
    // With no program left, Find returns -1.
    if (!pattern) return FALSE;
    m_pProgram = stringfind::Compiler(*this).Build(pattern);
    return m_pProgram != nullptr;
}

int CStringFind::Find(LPCTSTR text)
{
    forgetMatch();
    if (!m_pProgram || !text) return -1;
    const std::size_t length = std::strlen(text);
    // Search takes an int length, so a longer text is reported as no match.
    if (length > INT_MAX) return -1;
    int slots[stringfind::kSlotCount];
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (!stringfind::Search(*m_pProgram, bytes, static_cast<int>(length), slots)) return -1;
    for (int n = 0; n <= m_nGroups; ++n) {
        // A group that took no part in the match leaves negative slots and null pointers, so
        // GetMatch returns FALSE for it.
        if (slots[2 * n] < 0 || slots[2 * n + 1] < 0) continue;
        m_startp[n] = text + slots[2 * n];
        m_endp[n] = text + slots[2 * n + 1];
    }
    // Slot 0 is the whole match's start offset, which Find returns.
    m_nFound = slots[0];
    return m_nFound;
}

BOOL CStringFind::GetMatch(int n, int& start, int& length)
{
    if (n < 0 || n > kMaxGroups || !m_startp[n] || !m_endp[n] || !m_startp[0]) return FALSE;
    // The offset comes from group 0: with the match at 4 and group n starting two bytes later,
    // start is 4 + 2 = 6.
    start = m_nFound + static_cast<int>(m_startp[n] - m_startp[0]);
    length = static_cast<int>(m_endp[n] - m_startp[n]);
    return TRUE;
}

int CStringFind::GetProgramSize() const
{
    return m_pProgram ? m_pProgram->Size() : 0;
}

int CStringFind::GetEmittedSize() const
{
    return m_pProgram ? m_pProgram->emitted : 0;
}

const BYTE* CStringFind::GetProgram() const
{
    return m_pProgram ? m_pProgram->Code() : nullptr;
}
