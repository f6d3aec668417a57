// The members of CStringFind that the module carries: the program's emitting and
// addressing primitives, the match length and the copy operations.
#include <algorithm>

#include "pdmfc/StringFind.h"
#include "stringfind/StringFindProgram.h"

// Each program node is three bytes: the opcode, then two bytes linking to the next node, so a
// node's operand starts three bytes in.
char CStringFind::OP(char* p)
{
    return *p;
}

char* CStringFind::OPERAND(char* p)
{
    return p + 3;
}

// While m_nEmit is zero (the counting pass), bytes are only counted in m_nSize; otherwise they are
// written at m_pEmit.
void CStringFind::regc(char b)
{
    if (m_nEmit) {
        *m_pEmit++ = b;
    } else {
        ++m_nSize;
    }
}

char* CStringFind::regnode(char op)
{
    // In the counting pass the size grows by one node and the unchanged emit pointer is returned
    // in place of a node.
    if (!m_nEmit) {
        m_nSize += 3;
        return m_pEmit;
    }
    char* node = m_pEmit;
    node[0] = op;
    node[1] = '\0';
    node[2] = '\0';
    m_pEmit += 3;
    return node;
}

int CStringFind::GetFindLen()
{
    // There is no length when either end of the whole match is unset.
    if (!m_startp[0] || !m_endp[0]) return 0;
    return static_cast<int>(m_endp[0] - m_startp[0]);
}

CStringFind::CStringFind(const CStringFind& other)
    : m_nEmit(other.m_nEmit),
      m_nGroups(other.m_nGroups),
      m_pProgram(other.m_pProgram),
      m_nFound(other.m_nFound),
      m_pEmit(other.m_pEmit),
      m_nSize(other.m_nSize)
{
    std::copy(std::begin(other.m_startp), std::end(other.m_startp), m_startp);
    std::copy(std::begin(other.m_endp), std::end(other.m_endp), m_endp);
    if (m_pProgram) m_pProgram->AddRef();
}

CStringFind& CStringFind::operator=(const CStringFind& other)
{
    // Taking the new reference before releasing the old one keeps a self-assignment from freeing
    // the shared program.
    if (other.m_pProgram) other.m_pProgram->AddRef();
    if (m_pProgram) m_pProgram->Release();
    m_nEmit = other.m_nEmit;
    m_nGroups = other.m_nGroups;
    m_pProgram = other.m_pProgram;
    std::copy(std::begin(other.m_startp), std::end(other.m_startp), m_startp);
    std::copy(std::begin(other.m_endp), std::end(other.m_endp), m_endp);
    m_nFound = other.m_nFound;
    m_pEmit = other.m_pEmit;
    m_nSize = other.m_nSize;
    return *this;
}
