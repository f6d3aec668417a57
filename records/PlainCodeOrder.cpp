#include "records/PlainCodeOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "records/Difference.h"

namespace {

constexpr bool isDigit(unsigned c)
{
    return c >= '0' && c <= '9';
}

// What a byte is to a plain code, as bits: a dash counts 1, and the other bit marks a byte
// a plain code may not hold. A digit is 0. The scan adds these up with bit operations only,
// so that where the dashes fall never sends the processor down a mispredicted branch.
constexpr unsigned kDashBit = 1;
constexpr unsigned kOtherBit = 2;

constexpr std::array<unsigned char, 256> kByteBits = [] {
    std::array<unsigned char, 256> bits{};
    for (unsigned c = 0; c < bits.size(); ++c) bits[c] = c == '-' ? kDashBit : (isDigit(c) ? 0 : kOtherBit);
    return bits;
}();

unsigned bitsOf(char c)
{
    return kByteBits[static_cast<unsigned char>(c)];
}

// The running tally of a scan: dashes counted, and whether a byte so far broke the plain
// form (a byte that is no digit or dash, or a dash right after a dash).
struct Tally {
    unsigned dashes = 0;
    unsigned broken = 0;     // nonzero once broken
    unsigned afterDash = 0;  // 1 when the last byte added was a dash

    void Add(char c)
    {
        unsigned bits = bitsOf(c);
        unsigned dash = bits & kDashBit;
        broken |= (bits & kOtherBit) | (dash & afterDash);
        dashes += dash;
        afterDash = dash;
    }
};

// Adds the bytes from `p` to the terminating zero to `tally`; returns the terminating zero.
const char* scanToEnd(const char* p, Tally& tally)
{
    for (; *p != 0; ++p) tally.Add(*p);
    return p;
}

// '1' or '2' when the code [begin, end) ends in the suffix "-1" or "-2", else 0.
char suffixOf(const char* begin, const char* end)
{
    if (end - begin < 2 || end[-2] != '-' || (end[-1] != '1' && end[-1] != '2')) return 0;
    return end[-1];
}

// A plain code once scanned: its numbers lie in [begin, end), the suffix cut off.
struct ScannedCode {
    const char* begin;
    const char* end;
    int separators;
    char suffix;
};

ScannedCode scanned(const char* begin, const char* end, int dashes)
{
    char suffix = suffixOf(begin, end);
    bool suffixed = suffix != 0;
    return {begin, suffixed ? end - 2 : end, dashes - suffixed, suffix};
}

// The start of the number that holds position `at` of the code starting at `begin`.
const char* numberStart(const char* begin, const char* at)
{
    while (at > begin && at[-1] != '-') --at;
    return at;
}

// A number of a plain code read from its first digit: where it ends (at a dash or the end of
// the code), and its value when it has at most nine digits, which with its difference to any
// other such number fits in an int.
struct Number {
    DecimalText text;
    int value;
    bool small;
};

Number readNumber(const char* start, const char* end)
{
    constexpr std::ptrdiff_t kSmallDigits = 9;
    unsigned value = 0;  // wraps harmlessly for long numbers, which are not read from it
    const char* p = start;
    for (; p < end && *p != '-'; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
    return {{start, p, false}, static_cast<int>(value), p - start <= kSmallDigits};
}

int numberDifference(const Number& a, const Number& b)
{
    if (a.small && b.small) return a.value - b.value;
    return DecimalDifference(a.text, b.text);
}

// Two plain codes with equal separator counts whose bytes agree before `common`, the length
// of their common prefix. Up to the first byte where the codes without their suffixes differ,
// the dashes stand at the same places, so the numbers holding that byte are the first pair
// whose texts differ; when there is no such byte the suffixes decide.
int compareNumbers(const ScannedCode& a, const ScannedCode& b, std::ptrdiff_t common)
{
    std::ptrdiff_t lengthA = a.end - a.begin;
    std::ptrdiff_t lengthB = b.end - b.begin;
    std::ptrdiff_t at = std::min({common, lengthA, lengthB});
    if (at == lengthA && at == lengthB) return (a.suffix > b.suffix) - (a.suffix < b.suffix);
    const char* startA = numberStart(a.begin, a.begin + at);
    const char* startB = b.begin + (startA - a.begin);
    return numberDifference(readNumber(startA, a.end), readNumber(startB, b.end));
}

}  // namespace

bool ComparePlainCodes(const char* first, const char* second, int& result)
{
    if (bitsOf(*first) != 0 || bitsOf(*second) != 0) return false;  // each must lead with a digit
    // The bytes both codes share are classified once.
    Tally shared;
    const char* p = first;
    const char* q = second;
    for (; *p == *q && *p != 0; ++p, ++q) shared.Add(*p);
    Tally restA = shared;
    Tally restB = shared;
    const char* endA = scanToEnd(p, restA);
    const char* endB = scanToEnd(q, restB);
    if ((restA.broken | restB.broken | restA.afterDash | restB.afterDash) != 0) return false;
    ScannedCode a = scanned(first, endA, static_cast<int>(restA.dashes));
    ScannedCode b = scanned(second, endB, static_cast<int>(restB.dashes));
    result = a.separators != b.separators ? a.separators - b.separators : compareNumbers(a, b, p - first);
    return true;
}
