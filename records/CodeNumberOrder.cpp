#include "records/CodeNumberOrder.h"

#include <cstring>

#include "fw/TextCompare.h"
#include "records/Difference.h"
#include "records/PlainCodeOrder.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Digits and dashes are the bytes that carry the numbers; every other byte is skipped.
bool isKept(char c)
{
    return isDigit(c) || c == '-';
}

// A code after white space is trimmed from both ends and a trailing suffix is set aside.
struct PreparedCode {
    const char* begin;
    const char* end;     // excludes the suffix
    const char* suffix;  // "-1", "-2" or null
    bool numericLed;     // the trimmed code starts with a digit
};

PreparedCode prepare(const char* code)
{
    const char* begin = code;
    const char* end = code + std::strlen(code);
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    PreparedCode prepared{begin, end, nullptr, begin < end && isDigit(*begin)};
    if (end - begin >= 2 && end[-2] == '-' && (end[-1] == '1' || end[-1] == '2')) {
        prepared.suffix = end[-1] == '1' ? "-1" : "-2";
        prepared.end = end - 2;
    }
    return prepared;
}

// One code segment: its text is the kept bytes of [first, last).
struct Segment {
    const char* first;
    const char* last;
};

// Splits a prepared code into segments from the left. A dash ends a segment when at least
// one digit stands before it in the segment; a segment that would start with a dash (a
// doubled dash, or a dash first) is the last one and takes the rest, dashes and all.
class SegmentCursor {
public:
    explicit SegmentCursor(const PreparedCode& code) : at_(code.begin), end_(code.end) {}

    bool Done() const { return done_; }

    // The next segment; call only while !Done().
    Segment Next()
    {
        const char* p = at_;
        while (p < end_ && !isKept(*p)) ++p;
        if (p < end_ && *p != '-') {
            while (p < end_ && *p != '-') ++p;
            if (p < end_) {
                Segment segment{at_, p};
                at_ = p + 1;
                return segment;
            }
        }
        done_ = true;
        return {at_, end_};
    }

    // Walks past the remaining segments and returns how many there were.
    int Skip()
    {
        int count = 0;
        for (; !done_; ++count) Next();
        return count;
    }

private:
    const char* at_;
    const char* end_;
    bool done_ = false;
};

// True when the two segments have the same text.
bool sameText(const Segment& a, const Segment& b)
{
    const char* p = a.first;
    const char* q = b.first;
    for (;;) {
        while (p < a.last && !isKept(*p)) ++p;
        while (q < b.last && !isKept(*q)) ++q;
        if (p == a.last || q == b.last) return p == a.last && q == b.last;
        if (*p != *q) return false;
        ++p;
        ++q;
    }
}

// The number at the start of a segment's text, read as atoi reads it: an optional minus
// sign, then digits up to the next dash.
DecimalText leadingNumber(const Segment& segment)
{
    const char* p = segment.first;
    while (p < segment.last && !isKept(*p)) ++p;
    bool negative = p < segment.last && *p == '-';
    if (negative) ++p;
    const char* digitsEnd = p;
    while (digitsEnd < segment.last && *digitsEnd != '-') ++digitsEnd;
    return {p, digitsEnd, negative};
}

// False when the code cannot lead with a digit once trimmed: its first byte is neither a digit
// nor white space (an empty code included).
bool mayLeadWithDigit(const char* code)
{
    return isDigit(*code) || isSpace(*code);
}

int compareSuffixes(const PreparedCode& a, const PreparedCode& b)
{
    if (a.suffix != nullptr && b.suffix != nullptr) return lstrcmpA(a.suffix, b.suffix);
    if (a.suffix != nullptr) return 1;
    if (b.suffix != nullptr) return -1;
    return 0;
}

}  // namespace

int CompareCodeNumbers(const char* first, const char* second)
{
    int result = 0;
    if (ComparePlainCodes(first, second, result)) return result;
    if (!mayLeadWithDigit(first) || !mayLeadWithDigit(second)) return lstrcmpA(first, second);
    PreparedCode a = prepare(first);
    PreparedCode b = prepare(second);
    if (!a.numericLed || !b.numericLed) return lstrcmpA(first, second);
    // One walk over both codes finds the separator counts and the first pair of segments
    // whose texts differ; the counts come first in the order.
    SegmentCursor cursorA(a);
    SegmentCursor cursorB(b);
    Segment differingA{};
    Segment differingB{};
    bool differ = false;
    int separators = -1;  // segments walked in both codes, less one
    while (!cursorA.Done() && !cursorB.Done()) {
        Segment segmentA = cursorA.Next();
        Segment segmentB = cursorB.Next();
        if (!differ && !sameText(segmentA, segmentB)) {
            differ = true;
            differingA = segmentA;
            differingB = segmentB;
        }
        ++separators;
    }
    int countA = separators + cursorA.Skip();
    int countB = separators + cursorB.Skip();
    if (countA != countB) return countA - countB;
    // The first pair of segments that differ in text decides, even when their numbers are
    // equal (01 and 1): then the codes sort together.
    if (differ) return DecimalDifference(leadingNumber(differingA), leadingNumber(differingB));
    return compareSuffixes(a, b);
}
