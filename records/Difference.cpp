#include "records/Difference.h"

#include <climits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to this many digits a number and the difference of two of them fit in 64 bits.
constexpr int kSmallDigits = 18;

// Digits of a number past its leading zeros; [first, last) may still hold skipped bytes.
// The value is kept while there are at most kSmallDigits digits.
struct Digits {
    const char* first;
    const char* last;
    int count;
    std::int64_t value;
};

Digits significantDigits(const DecimalText& text)
{
    const char* first = text.first;
    while (first < text.last && (!isDigit(*first) || *first == '0')) ++first;
    Digits digits{first, text.last, 0, 0};
    for (const char* p = first; p < text.last; ++p) {
        if (!isDigit(*p)) continue;
        if (++digits.count <= kSmallDigits) digits.value = digits.value * 10 + (*p - '0');
    }
    return digits;
}

// -1, 0 or 1 as the magnitude of a is below, equal to or above that of b.
int compareMagnitudes(const Digits& a, const Digits& b)
{
    if (a.count != b.count) return a.count < b.count ? -1 : 1;
    const char* p = a.first;
    const char* q = b.first;
    for (;;) {
        while (p < a.last && !isDigit(*p)) ++p;
        while (q < b.last && !isDigit(*q)) ++q;
        if (p == a.last) return 0;
        if (*p != *q) return *p < *q ? -1 : 1;
        ++p;
        ++q;
    }
}

// Steps back from `at` to the previous digit of [first, at); null when there is none.
const char* previousDigit(const char* first, const char* at)
{
    while (at > first) {
        --at;
        if (isDigit(*at)) return at;
    }
    return nullptr;
}

// larger minus smaller, both magnitudes with larger >= smaller; any gap above INT_MAX is
// given as INT_MAX + 1. Subtracts digit by digit from the right, keeping the low ten digits
// of the gap and only checking the higher ones for zero.
std::int64_t magnitudeGap(const Digits& larger, const Digits& smaller)
{
    constexpr std::int64_t kBeyondInt = std::int64_t{INT_MAX} + 1;
    constexpr int kKeptDigits = 10;
    std::int64_t gap = 0;
    std::int64_t scale = 1;
    int borrow = 0;
    const char* p = larger.last;
    const char* q = smaller.last;
    for (int position = 0; (p = previousDigit(larger.first, p)) != nullptr; ++position) {
        if (q != nullptr) q = previousDigit(smaller.first, q);
        int digit = (*p - '0') - (q != nullptr ? *q - '0' : 0) - borrow;
        borrow = digit < 0;
        digit += borrow * 10;
        if (position < kKeptDigits) {
            gap += digit * scale;
            scale *= 10;
        } else if (digit != 0) {
            return kBeyondInt;
        }
    }
    return gap < kBeyondInt ? gap : kBeyondInt;
}

}  // namespace

int ClampToInt(std::int64_t value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < -INT_MAX) return -INT_MAX;
    return static_cast<int>(value);
}

int DecimalDifference(const DecimalText& a, const DecimalText& b)
{
    Digits da = significantDigits(a);
    Digits db = significantDigits(b);
    if (da.count <= kSmallDigits && db.count <= kSmallDigits) {
        std::int64_t va = a.negative ? -da.value : da.value;
        std::int64_t vb = b.negative ? -db.value : db.value;
        return ClampToInt(va - vb);
    }
    // One of them has more than kSmallDigits digits, so it is far beyond an int.
    int signA = da.count == 0 ? 0 : (a.negative ? -1 : 1);
    int signB = db.count == 0 ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA > signB ? INT_MAX : -INT_MAX;
    int order = compareMagnitudes(da, db);
    if (order == 0) return 0;
    std::int64_t gap = order > 0 ? magnitudeGap(da, db) : magnitudeGap(db, da);
    return ClampToInt(signA * order * gap);
}
