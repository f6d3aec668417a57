// CStringFind: searches GBK text with a compiled pattern.
//
// Pattern grammar (regular expressions in Henry Spencer's style):
//   a|b        either side; the first alternative that leads to a match wins
//   x* x+ x?   greedy repetition (zero or more, one or more, zero or one)
//   (x)        a group; at most 9, numbered by their opening parentheses
//   .          any one character          ^ $   start and end of the text
//   [abc]      one of the characters; [a-z] a range, [^...] any character but those;
//              a leading ] or - is a member, as is a trailing -; \ is an ordinary member
//   \c         the character c itself
// Refused by Compile: an unmatched parenthesis or bracket, a range whose end comes before
// its start, a trailing backslash, a quantifier with nothing before it or right after
// another quantifier, * or + on something that can match the empty text, a tenth group,
// and a pattern whose program would exceed 65535 bytes.
//
// Text is GBK: a lead byte (0x81-0xFE) followed by a trail byte (0x40-0x7E, 0x80-0xFE) is
// one character for ., brackets and ranges (ranges compare the two bytes as one 16-bit
// code, above every single byte), and a match never starts or ends inside one.
//
// Matching follows the backtracking rule (leftmost start, first alternative first, longest
// repetition first) for the whole match and the groups, but runs all alternatives side by
// side, so a search takes time proportional to the text's length times the program's size
// whatever the pattern.
//
// The compiled program is shared between copies of an object and freed with the last of
// them. An object is used by one thread at a time; copies may be used on different threads.
#pragma once

#include "fw/Export.h"
#include "fw/Win32Types.h"

namespace stringfind {
class Compiler;
class StringFindProgram;
}  // namespace stringfind

class QZ_MODULE_API CStringFind {
public:
    // Most groups a pattern may hold; match entry 0 is the whole match.
    static constexpr int kMaxGroups = 9;

    CStringFind();
    // Copies share the program and the last match (which points into the same text).
    ///@{
    CStringFind(const CStringFind& other);
    CStringFind& operator=(const CStringFind& other);
    ///@}
    virtual ~CStringFind();

    // Compiles `pattern` (GBK, null-terminated) in place of the current program. Nonzero when
    // the pattern is accepted; 0 when it is refused or null, leaving no program (Find then
    // finds nothing). Either way the last match is forgotten.
    BOOL Compile(LPCTSTR pattern);
    // The byte offset in `text` of the leftmost match, -1 when there is none, no pattern is
    // compiled, `text` is null or longer than INT_MAX bytes. The match keeps pointers into
    // `text`: GetMatch and GetFindLen read them, so `text` must outlive those calls.
    int Find(LPCTSTR text);
    // Byte length of the last whole match; 0 when there is none (or it was empty).
    int GetFindLen();
    // Where match `n` lies in the text last searched: 0 is the whole match, 1 to 9 the
    // groups. Nonzero with `start` (byte offset) and `length` set; 0, leaving both alone,
    // when there was no match, `n` is out of range or that group took no part in it.
    BOOL GetMatch(int n, int& start, int& length);

    // The compiled program, for inspection: its size as counted before emitting, and the
    // bytes the emitting pass wrote (equal for every accepted pattern). 0 without a program.
    ///@{
    int GetProgramSize() const;
    int GetEmittedSize() const;
    ///@}
    // The program's bytes (GetEmittedSize of them), null without a program.
    const BYTE* GetProgram() const;

private:
    friend class stringfind::Compiler;

    // The opcode byte of the node at `p`.
    char OP(char* p);
    // The operand of the node at `p`: the bytes after its 3-byte header.
    char* OPERAND(char* p);
    // Emits one program byte, or only counts it in the counting pass.
    void regc(char b);
    // Emits a node header (opcode, two zero link bytes) and returns its address; in the
    // counting pass only counts 3 bytes and returns the emit position unchanged.
    char* regnode(char op);

    void forgetMatch();

    int m_nEmit;                                // nonzero while emitting, zero while counting
    int m_nGroups;                              // groups of the compiled pattern
    stringfind::StringFindProgram* m_pProgram;  // shared, counted; null without a program
    const char* m_startp[kMaxGroups + 1];       // match starts in the searched text
    const char* m_endp[kMaxGroups + 1];         // match ends (one past the last byte)
    int m_nFound;                               // offset of m_startp[0] in the searched text
    char* m_pEmit;                              // where the next program byte goes
    int m_nSize;                                // program bytes counted
};
