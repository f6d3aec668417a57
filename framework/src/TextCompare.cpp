#include "fw/TextCompare.h"

#include <array>

namespace {

const unsigned char* orEmpty(const unsigned char* text)
{
    static const unsigned char empty[1] = {0};
    return text != nullptr ? text : empty;
}

const unsigned char* orEmpty(LPCSTR text)
{
    return orEmpty(reinterpret_cast<const unsigned char*>(text));
}

bool isLeadByte(unsigned c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool isTrailByte(unsigned c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

// True when text[0] starts a double-byte character. text[0] is not the terminating zero,
// so text[1] may be read.
bool startsDoubleByte(const unsigned char* text)
{
    return isLeadByte(text[0]) && isTrailByte(text[1]);
}

int sign(int difference)
{
    return (difference > 0) - (difference < 0);
}

// Primary weights of the collation of lstrcmpA, one range per class of character; within a
// class the weight keeps the order of the character's code.
constexpr unsigned kDigitWeights = 0x100;
constexpr unsigned kLetterWeights = 0x200;
constexpr unsigned kDoubleByteWeights = 0x10000;
constexpr unsigned kStrayByteWeights = 0x20000;

// One character as lstrcmpA sees it.
struct CollationUnit {
    unsigned weight;  // primary weight
    int upper;        // 1 for an upper-case letter, else 0
    int size;         // bytes the character takes
};

// The character of a single byte below 0x80.
constexpr CollationUnit asciiUnit(unsigned c)
{
    if (c >= '0' && c <= '9') return {kDigitWeights + c, 0, 1};
    if (c >= 'a' && c <= 'z') return {kLetterWeights + c, 0, 1};
    if (c >= 'A' && c <= 'Z') return {kLetterWeights + c - 'A' + 'a', 1, 1};
    return {c, 0, 1};
}

// The characters below 0x80 by byte, looked up rather than worked out in the hot loop.
constexpr std::array<CollationUnit, 0x80> kAsciiUnits = [] {
    std::array<CollationUnit, 0x80> units{};
    for (unsigned c = 0; c < units.size(); ++c) units[c] = asciiUnit(c);
    return units;
}();

// Reads the character at `text`, which is not the terminating zero.
CollationUnit readUnit(const unsigned char* text)
{
    unsigned c = text[0];
    if (c < 0x80) return kAsciiUnits[c];
    if (startsDoubleByte(text)) return {kDoubleByteWeights + (c << 8 | text[1]), 0, 2};
    return {kStrayByteWeights + c, 0, 1};
}

unsigned foldCase(unsigned c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The collation of lstrcmpA; with caseDecides false, letters that differ only in case
// compare equal (lstrcmpiA).
int collate(LPCSTR a, LPCSTR b, bool caseDecides)
{
    const unsigned char* p = orEmpty(a);
    const unsigned char* q = orEmpty(b);
    int caseOrder = 0;  // decided by the first difference of case, if the weights all match
    for (;;) {
        if (*p == *q && *p != 0 && *p < 0x80) {
            ++p;
            ++q;
            continue;
        }
        if (*p == 0 || *q == 0) return *p == *q ? caseOrder : (*p == 0 ? -1 : 1);
        CollationUnit u = readUnit(p);
        CollationUnit v = readUnit(q);
        if (u.weight != v.weight) return u.weight < v.weight ? -1 : 1;
        if (caseOrder == 0 && caseDecides) caseOrder = sign(u.upper - v.upper);
        p += u.size;
        q += v.size;
    }
}

}  // namespace

int lstrcmpA(LPCSTR a, LPCSTR b)
{
    return collate(a, b, true);
}

int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    return collate(a, b, false);
}

int _mbscmp(const unsigned char* a, const unsigned char* b)
{
    const unsigned char* p = orEmpty(a);
    const unsigned char* q = orEmpty(b);
    while (*p == *q && *p != 0) {
        ++p;
        ++q;
    }
    return sign(int{*p} - int{*q});
}

int _mbsicmp(const unsigned char* a, const unsigned char* b)
{
    const unsigned char* p = orEmpty(a);
    const unsigned char* q = orEmpty(b);
    bool trailP = false;  // the byte at p is the trail byte of a double-byte character
    bool trailQ = false;
    for (;; ++p, ++q) {
        unsigned c = trailP ? *p : foldCase(*p);
        unsigned d = trailQ ? *q : foldCase(*q);
        if (c != d) return c < d ? -1 : 1;
        if (c == 0) return 0;
        trailP = !trailP && startsDoubleByte(p);
        trailQ = !trailQ && startsDoubleByte(q);
    }
}
