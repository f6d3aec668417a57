#include "records/ShortCodeOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/Difference.h"

// The helpers here are small and run on every comparison of a sort: they are inlined into
// the comparison of each scan, where the compiler would otherwise call some of them.
#define QZ_INLINE [[gnu::always_inline]] inline

namespace {

static_assert(kShortCodeLimit <= 32, "the masks hold one bit a byte in 32 bits");

// The run of digits and dashes a code starts with, as far as the first kShortCodeLimit
// bytes go: its length, and its dashes as a mask, bit i standing for byte i. Bits at and
// above `length` say nothing.
struct CodeBits {
    std::uint32_t dashes;
    int length;  // kShortCodeLimit when all those bytes are digits or dashes
};

constexpr bool isKept(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

// Masks made by looking at one byte after another.
struct ByteScan {
    static CodeBits Read(const char* text)
    {
        CodeBits bits{0, 0};
        for (; bits.length < kShortCodeLimit && isKept(text[bits.length]); ++bits.length) {
            if (text[bits.length] == '-') bits.dashes |= std::uint32_t{1} << bits.length;
        }
        return bits;
    }

    // Where the two codes first differ; for equal codes, their length.
    static int CommonPrefix(const char* a, const char* b)
    {
        int at = 0;
        while (at < kShortCodeLimit && a[at] == b[at] && a[at] != 0) ++at;
        return at;
    }
};

#if defined(__SSE2__)
// Masks made sixteen bytes at a time. A code is read in aligned chunks: the second only when
// the first holds no terminating zero, so no chunk past the one holding the zero is ever
// touched. Most codes end in the first chunk, and the branch mostly goes one way.
struct VectorScan {
    static std::uint32_t bitsOf(__m128i matches) { return static_cast<std::uint32_t>(_mm_movemask_epi8(matches)); }

    static __m128i chunkAt(const char* text, int index)
    {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(text) + index);
    }

    static __m128i dashesIn(__m128i chunk) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8('-')); }

    static bool holdsZero(__m128i chunk) { return bitsOf(_mm_cmpeq_epi8(chunk, _mm_setzero_si128())) != 0; }

    // A byte is a digit when its distance above '0' is at most 9 as an unsigned byte.
    static __m128i keptIn(__m128i chunk)
    {
        __m128i aboveZero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
        __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
        return _mm_or_si128(digits, dashesIn(chunk));
    }

    static CodeBits Read(const char* text)
    {
        __m128i low = chunkAt(text, 0);
        std::uint32_t dashes = bitsOf(dashesIn(low));
        std::uint32_t kept = bitsOf(keptIn(low));
        if (!holdsZero(low)) {
            __m128i high = chunkAt(text, 1);
            dashes |= bitsOf(dashesIn(high)) << 16;
            kept |= bitsOf(keptIn(high)) << 16;
        }
        return {dashes, std::countr_one(kept)};
    }

    // Where the two codes first differ; for equal codes, any position from their length on.
    static int CommonPrefix(const char* a, const char* b)
    {
        __m128i lowA = chunkAt(a, 0);
        __m128i lowB = chunkAt(b, 0);
        std::uint32_t equal = bitsOf(_mm_cmpeq_epi8(lowA, lowB));
        if (equal == 0xFFFF && !holdsZero(lowA)) equal |= bitsOf(_mm_cmpeq_epi8(chunkAt(a, 1), chunkAt(b, 1))) << 16;
        return std::countr_one(equal);
    }
};
using FastestScan = VectorScan;
#else
using FastestScan = ByteScan;
#endif

// The lowest `count` bits, for count from 0 to 32.
QZ_INLINE std::uint32_t lowBits(int count)
{
    return static_cast<std::uint32_t>((std::uint64_t{1} << count) - 1);
}

// Two codes' masks side by side in a 64-bit word, the first code's in the low half and the
// second's in the high half, so that one operation serves both.
QZ_INLINE std::uint64_t pairOf(std::uint32_t first, std::uint32_t second)
{
    return first | std::uint64_t{second} << 32;
}

QZ_INLINE std::uint32_t firstOf(std::uint64_t pair)
{
    return static_cast<std::uint32_t>(pair);
}

QZ_INLINE std::uint32_t secondOf(std::uint64_t pair)
{
    return static_cast<std::uint32_t>(pair >> 32);
}

// True when `length`, the length of the run of digits and dashes a code starts with, leaves
// the code short: 1 to kShortCodeLimit - 1 bytes.
QZ_INLINE bool shortRun(int length)
{
    return static_cast<unsigned>(length - 1) < kShortCodeLimit - 1u;
}

// True when both codes are short plain codes: each code's run of digits and dashes is short
// and ends at its terminating zero, and no dash comes first, last or next to another dash.
// `dashes` and `lastBytes` are paired masks of the runs. The byte after a run can be read:
// it lies in a chunk the scan read, or after two whole chunks of digits and dashes.
QZ_INLINE bool bothShortPlain(const char* first, int lengthA, const char* second, int lengthB, std::uint64_t dashes,
                              std::uint64_t lastBytes)
{
    constexpr std::uint64_t kFirstBytes = 0x0000000100000001;
    bool runsEnd = shortRun(lengthA) & shortRun(lengthB) & (first[lengthA] == 0) & (second[lengthB] == 0);
    return runsEnd & ((dashes & (kFirstBytes | (dashes >> 1) | lastBytes)) == 0);
}

// The bits set in each half of `pair`, added up in parallel over ever wider fields (the
// popcount instruction is not part of the base x86-64 set). Byte 3 of the result counts
// the low half, byte 7 the high half.
QZ_INLINE std::uint64_t bitCounts(std::uint64_t pair)
{
    pair -= (pair >> 1) & 0x5555555555555555;
    pair = (pair & 0x3333333333333333) + ((pair >> 2) & 0x3333333333333333);
    pair = (pair + (pair >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return pair * 0x01010101;
}

// A short plain code as the decision needs it.
struct PlainCode {
    const char* text;
    std::uint32_t dashes;  // every dash of the code, the suffix's included
    int length;            // bytes before the suffix
    int separators;        // dashes before the suffix
    char suffix;           // '1' or '2' for the suffix "-1" or "-2", else 0
};

// The code `text` of `length` bytes with `dashes` of them, given whether a dash stands
// second to last.
QZ_INLINE PlainCode plainCode(const char* text, int length, std::uint32_t dashes, int dashCount, bool secondLastDash)
{
    char last = text[length - 1];
    bool suffixed = secondLastDash & (last == '1' || last == '2');
    return {text, dashes, length - 2 * suffixed, dashCount - suffixed, suffixed ? last : '\0'};
}

// Where the number starting at byte `start` of the code ends: at the next dash, or where the
// suffix or the code begins.
QZ_INLINE int numberEnd(const PlainCode& code, int start)
{
    return std::countr_zero((code.dashes | std::uint32_t{1} << code.length) & ~lowBits(start));
}

// Eight digits, the first in the lowest byte, as their value. Neighbouring digits are joined
// into pairs, pairs into fours and fours into the whole, each step one multiplication over
// all the lanes at once; no lane overflows into the next.
QZ_INLINE int eightDigitValue(std::uint64_t digits)
{
    std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    std::uint64_t fours = (pairs * 100 + (pairs >> 16)) & 0x0000FFFF0000FFFF;
    return static_cast<int>((fours * 10000 + (fours >> 32)) & 0xFFFFFFFF);
}

// The eight bytes at `bytes`, the first in the lowest byte of the result.
QZ_INLINE std::uint64_t eightBytes(const char* bytes)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return word;
}

// The value of the number in bytes [start, end) of `text`, one to eight digits. The eight
// bytes read end with the number, or for a number ending in the first eight bytes are those
// bytes: the first chunk of a CString buffer is always there to read.
QZ_INLINE int smallNumberValue(const char* text, int start, int end)
{
    constexpr std::uint64_t kZeroDigits = 0x3030303030303030;  // eight '0' bytes
    int first = std::max(end, 8) - 8;
    std::uint64_t window = eightBytes(text + first) << (8 * (8 - (end - first)));  // last digit on top
    std::uint64_t number = ~std::uint64_t{0} << (8 * (8 - (end - start)));
    return eightDigitValue((window & number) - (kZeroDigits & number));
}

// a's number minus b's, both starting at byte `start`; exact, through DecimalDifference when
// either has more than eight digits.
QZ_INLINE int numberDifference(const PlainCode& a, const PlainCode& b, int start)
{
    constexpr int kSmallDigits = 8;
    int endA = numberEnd(a, start);
    int endB = numberEnd(b, start);
    if (endA - start <= kSmallDigits && endB - start <= kSmallDigits)
        return smallNumberValue(a.text, start, endA) - smallNumberValue(b.text, start, endB);
    return DecimalDifference({a.text + start, a.text + endA, false}, {b.text + start, b.text + endB, false});
}

// As ComparePlainCodes decides: the separator counts first; then, up to the first byte
// where the codes without their suffixes differ the dashes stand at the same places, so the
// numbers holding that byte are the first pair whose texts differ; with no such byte the
// suffixes decide.
template <typename Scan>
int compareShort(const char* first, const char* second)
{
    CodeBits bitsA = Scan::Read(first);
    CodeBits bitsB = Scan::Read(second);
    std::uint64_t inCode = pairOf(lowBits(bitsA.length), lowBits(bitsB.length));
    std::uint64_t dashes = pairOf(bitsA.dashes, bitsB.dashes) & inCode;
    std::uint64_t lastBytes = inCode & ~(inCode >> 1);
    if (!bothShortPlain(first, bitsA.length, second, bitsB.length, dashes, lastBytes)) return kNotShortCodes;
    std::uint64_t suffixDashes = dashes & (lastBytes >> 1);
    std::uint64_t counts = bitCounts(dashes);
    PlainCode a = plainCode(first, bitsA.length, firstOf(dashes), static_cast<int>((counts >> 24) & 0xFF),
                            firstOf(suffixDashes) != 0);
    PlainCode b =
        plainCode(second, bitsB.length, secondOf(dashes), static_cast<int>(counts >> 56), secondOf(suffixDashes) != 0);
    int at = std::min({Scan::CommonPrefix(first, second), a.length, b.length});
    if (a.separators != b.separators) return a.separators - b.separators;
    if (at == a.length && at == b.length) return (a.suffix > b.suffix) - (a.suffix < b.suffix);
    return numberDifference(a, b, static_cast<int>(std::bit_width(a.dashes & lowBits(at))));
}

}  // namespace

int CompareShortCodes(const CString& first, const CString& second)
{
    return compareShort<FastestScan>(first, second);
}

int CompareShortCodesByteByByte(const CString& first, const CString& second)
{
    return compareShort<ByteScan>(first, second);
}
