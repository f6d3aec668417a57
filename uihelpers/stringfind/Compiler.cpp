/*
 * Compiles a GBK pattern into CStringFind's node program. Build runs Pass twice: first with
 * emitting off, so regnode and regc only total the size, then into a StringFindProgram of exactly
 * that size, linking nodes as it goes. Alternation, Branch, Piece and Atom parse by recursive
 * descent, each returning the node it began with and reporting through flags whether it can match
 * empty or starts with a repeat. Tail, OperandTail, Next and Insert do nothing while counting,
 * since no bytes exist yet.
 */
#include "Compiler.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "CharSet.h"
#include "GbkChars.h"
#include "SearchAids.h"
#include "StringFindProgram.h"

namespace stringfind {

namespace {

// What a parsed piece is known to do.
constexpr int kHasWidth = 1;  // never matches the empty text
constexpr int kSimple = 2;    // matches exactly one character
// Set for a piece under * or ?, and for a branch or alternation that begins with one.
constexpr int kStartsWithRepeat = 4;

bool IsRepeat(unsigned char c)
{
    return c == '*' || c == '+' || c == '?';
}

}  // namespace

StringFindProgram* Compiler::Build(const char* pattern)
{
    // Counting starts from a null emit pointer, so every node returned during this pass is null.
    m_find.m_nEmit = 0;
    m_find.m_nSize = 0;
    m_find.m_pEmit = nullptr;
    if (!Pass(pattern)) return nullptr;
    auto* program = new StringFindProgram(m_find.m_nSize);
    m_find.m_nEmit = 1;
    m_find.m_pEmit = program->Bytes();
    const bool emitted = Pass(pattern);
    program->emitted = static_cast<int>(m_find.m_pEmit - program->Bytes());
    m_find.m_nEmit = 0;
    m_find.m_pEmit = nullptr;
    // The emitting pass must write exactly the counted bytes; otherwise the program is released
    // and the pattern is refused.
    if (!emitted || program->emitted != program->Size()) {
        program->Release();
        return nullptr;
    }
    m_find.m_nGroups = m_nGroups;
    program->aids = FindSearchAids(program->Code());
    // There is a start and an end for the whole match plus each group, so two groups give 6 slots.
    program->slotCount = 2 * (m_nGroups + 1);
    return program;
}

bool Compiler::Pass(const char* pattern)
{
    // Parse state is reset so that both passes read the same pattern and number the groups the
    // same way.
    m_parse = reinterpret_cast<const unsigned char*>(pattern);
    m_end = m_parse + std::strlen(pattern);
    m_nGroups = 0;
    m_bFailed = false;
    int flags = 0;
    Alternation(false, flags);
    return !m_bFailed && !TooBig();
}

char* Compiler::Fail()
{
    m_bFailed = true;
    return nullptr;
}

bool Compiler::TooBig() const
{
    return m_find.m_nSize > kMaxProgramSize;
}

char* Compiler::Alternation(bool group, int& flags)
{
    flags = kHasWidth;
    char* ret = nullptr;
    int number = 0;
    if (group) {
        if (m_nGroups >= CStringFind::kMaxGroups) return Fail();
        number = ++m_nGroups;
        ret = m_find.regnode(static_cast<char>(OPEN + number));
    }
    for (bool first = true; first || *m_parse == '|'; first = false) {
        if (!first) ++m_parse;
        int branchFlags = 0;
        char* branch = Branch(branchFlags);
        if (m_bFailed) return nullptr;
        if (ret) {
            Tail(ret, branch);
        } else {
            ret = branch;
        }
        // An alternation has width only if each of its branches has it, and it starts with a
        // repeat if any branch does.
        if (!(branchFlags & kHasWidth)) flags &= ~kHasWidth;
        flags |= branchFlags & kStartsWithRepeat;
    }
    char* ender = m_find.regnode(static_cast<char>(group ? CLOSE + number : END));
    Tail(ret, ender);
    // The end of every branch's operand is linked to the closing node, so a matched branch
    // continues after the group.
    for (char* branch = ret; branch; branch = Next(branch)) OperandTail(branch, ender);
    // A group must end at ')' and the top level must end at the pattern's end, so "(a" and "a)"
    // are both refused.
    if (group ? *m_parse != ')' : *m_parse != '\0') return Fail();
    if (group) ++m_parse;
    return ret;
}

char* Compiler::Branch(int& flags)
{
    flags = 0;
    char* ret = m_find.regnode(BRANCH);
    char* chain = nullptr;
    bool any = false;
    while (*m_parse != '\0' && *m_parse != '|' && *m_parse != ')') {
        if (TooBig()) return Fail();
        int pieceFlags = 0;
        char* latest = Piece(pieceFlags);
        if (m_bFailed) return nullptr;
        flags |= pieceFlags & kHasWidth;
        if (any) {
            Tail(chain, latest);
        } else {
            flags |= pieceFlags & kStartsWithRepeat;
        }
        chain = latest;
        any = true;
    }
    // An empty branch, as in "a|" or "()", gets a NOTHING node as its operand.
    if (!any) m_find.regnode(NOTHING);
    return ret;
}

char* Compiler::Piece(int& flags)
{
    int atomFlags = 0;
    char* ret = Atom(atomFlags);
    if (m_bFailed) return nullptr;
    const unsigned char op = *m_parse;
    if (!IsRepeat(op)) {
        flags = atomFlags;
        return ret;
    }
    // A piece that can match empty may take only '?', so "^*" and "(a?)+" are refused.
    if (!(atomFlags & kHasWidth) && op != '?') return Fail();
    flags = op == '+' ? kHasWidth : kStartsWithRepeat;
    if (op == '*') {
        // (x&|): a branch into x that loops back to itself, or nothing.
        Insert(BRANCH, ret);
        // The end of x goes to a BACK node that returns to the branch, and the branch's
        // alternative is NOTHING.
        OperandTail(ret, m_find.regnode(BACK));
        OperandTail(ret, ret);
        Tail(ret, m_find.regnode(BRANCH));
        Tail(ret, m_find.regnode(NOTHING));
    } else if (op == '+') {
        // x(&|): x, then a branch back to x, or nothing.
        char* next = m_find.regnode(BRANCH);
        Tail(ret, next);
        Tail(m_find.regnode(BACK), ret);
        Tail(next, m_find.regnode(BRANCH));
        Tail(ret, m_find.regnode(NOTHING));
    } else {
        // (x|): x, or nothing.
        Insert(BRANCH, ret);
        Tail(ret, m_find.regnode(BRANCH));
        char* next = m_find.regnode(NOTHING);
        Tail(ret, next);
        OperandTail(ret, next);
    }
    ++m_parse;
    // Stacked repeats such as "a**" or "a+?" are refused.
    if (IsRepeat(*m_parse)) return Fail();
    return ret;
}

char* Compiler::Atom(int& flags)
{
    flags = 0;
    switch (*m_parse) {
        case '^':
            ++m_parse;
            return m_find.regnode(BOL);
        case '$':
            ++m_parse;
            return m_find.regnode(EOL);
        case '.':
            ++m_parse;
            flags = kHasWidth | kSimple;
            return m_find.regnode(ANY);
        case '[':
            ++m_parse;
            flags = kHasWidth | kSimple;
            return Bracket();
        case '(': {
            ++m_parse;
            int groupFlags = 0;
            char* ret = Alternation(true, groupFlags);
            flags = groupFlags & (kHasWidth | kStartsWithRepeat);
            return ret;
        }
        case '?':
        case '+':
        case '*':
            return Fail();
        case '\\':
            ++m_parse;
            // A backslash takes the next character literally, and a backslash at the pattern's end
            // is refused.
            if (*m_parse == '\0') return Fail();
            flags = kHasWidth | kSimple;
            return Exactly();
        default:
            flags = kHasWidth | kSimple;
            return Exactly();
    }
}

char* Compiler::Exactly()
{
    // One EXACTLY node holds one character of 1 or 2 bytes, followed by a 0 byte.
    const int length = CharLength(m_parse, m_end);
    char* ret = m_find.regnode(EXACTLY);
    for (int i = 0; i < length; ++i) m_find.regc(static_cast<char>(m_parse[i]));
    m_find.regc('\0');
    m_parse += length;
    return ret;
}

char* Compiler::Bracket()
{
    const bool negated = *m_parse == '^';
    if (negated) ++m_parse;
    CharSet set;
    unsigned last = 0;
    // A ']' or '-' right after '[' or '[^' is a member, so "[]a]" holds ']' and 'a'.
    if (*m_parse == ']' || *m_parse == '-') {
        last = *m_parse++;
        set.Add(last, last);
    }
    while (*m_parse != '\0' && *m_parse != ']') {
        // A '-' before anything but ']' or the end makes a range from the previous character:
        // "[a-c-e]" gives a to c and then c to e, while in "[a-]" the '-' is a member.
        if (*m_parse == '-' && m_parse[1] != ']' && m_parse[1] != '\0') {
            ++m_parse;
            const int length = CharLength(m_parse, m_end);
            const unsigned end = CharCode(m_parse, length);
            m_parse += length;
            // Descending ranges such as "[c-a]" are refused.
            if (end < last) return Fail();
            set.Add(last, end);
            last = end;
        } else {
            const int length = CharLength(m_parse, m_end);
            last = CharCode(m_parse, length);
            m_parse += length;
            set.Add(last, last);
        }
        if (set.EncodedSize() > kMaxProgramSize) return Fail();
    }
    if (*m_parse != ']') return Fail();
    ++m_parse;
    char* ret = m_find.regnode(negated ? ANYBUT : ANYOF);
    for (unsigned char b : set.Encode()) m_find.regc(static_cast<char>(b));
    return ret;
}

void Compiler::Insert(char op, char* operand)
{
    m_find.regnode(op);
    if (!m_find.m_nEmit) return;
    // regnode put the new header at the end; rotating moves it to `operand` and shifts the operand
    // and everything after it forward, so `operand` now addresses the new node.
    std::rotate(operand, m_find.m_pEmit - kHeaderSize, m_find.m_pEmit);
}

void Compiler::Tail(char* p, const char* target)
{
    if (!m_find.m_nEmit || !p) return;
    char* scan = p;
    while (char* next = Next(scan)) scan = next;
    // BACK nodes store the distance backwards and all others store it forwards, written high byte
    // first, so an offset of 300 becomes the bytes 0x01 and 0x2C.
    const long offset = m_find.OP(scan) == static_cast<char>(BACK) ? scan - target : target - scan;
    scan[1] = static_cast<char>((offset >> 8) & 0xFF);
    scan[2] = static_cast<char>(offset & 0xFF);
}

char* Compiler::Next(char* p)
{
    if (!m_find.m_nEmit || !p) return nullptr;
    const auto* node = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* next = NextOf(node);
    return next ? p + (next - node) : nullptr;
}

void Compiler::OperandTail(char* p, const char* target)
{
    if (!m_find.m_nEmit || !p || m_find.OP(p) != static_cast<char>(BRANCH)) return;
    Tail(m_find.OPERAND(p), target);
}

}  // namespace stringfind
