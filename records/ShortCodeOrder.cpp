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
// Masks made sixteen bytes at a time. A code is read as two aligned chunks; the second is
// read only when every byte of the first is a digit or a dash, so that the terminating zero
// lies further on (else the first is read again, which costs no branch). No chunk past the
// one holding the zero is ever touched.
struct VectorScan {
    struct Chunks {
        __m128i low;
        __m128i high;
    };

    static std::uint32_t bitsOf(__m128i matches) { return static_cast<std::uint32_t>(_mm_movemask_epi8(matches)); }

    static __m128i dashesIn(__m128i chunk) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8('-')); }

    // A byte is a digit when its distance above '0' is at most 9 as an unsigned byte.
    static __m128i keptIn(__m128i chunk)
    {
        __m128i aboveZero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
        __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
        return _mm_or_si128(digits, dashesIn(chunk));
    }

    static Chunks chunksOf(const char* text)
    {
        const __m128i* chunk = reinterpret_cast<const __m128i*>(text);
        __m128i low = _mm_load_si128(chunk);
        bool allKept = bitsOf(keptIn(low)) == 0xFFFF;
        return {low, _mm_load_si128(chunk + allKept)};
    }

    static std::uint32_t maskOf(__m128i (*test)(__m128i), const Chunks& chunks)
    {
        return bitsOf(test(chunks.low)) | bitsOf(test(chunks.high)) << 16;
    }

    static CodeBits Read(const char* text)
    {
        Chunks chunks = chunksOf(text);
        return {maskOf(dashesIn, chunks), std::countr_one(maskOf(keptIn, chunks))};
    }

    // Where the two codes first differ; for equal codes, any position from their length on.
    static int CommonPrefix(const char* a, const char* b)
    {
        Chunks x = chunksOf(a);
        Chunks y = chunksOf(b);
        std::uint32_t equal = bitsOf(_mm_cmpeq_epi8(x.low, y.low)) | bitsOf(_mm_cmpeq_epi8(x.high, y.high)) << 16;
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

// A short plain code as the decision needs it.
struct PlainCode {
    const char* text;
    std::uint32_t dashes;  // every dash of the code, the suffix's included
    int length;            // bytes before the suffix
    int suffixed;          // 1 when the code ends in the suffix "-1" or "-2", else 0
    char suffix;           // '1' or '2' for that suffix, else 0
};

// True for a plain code that is short: the run of digits and dashes it starts with ends at
// the terminating zero before kShortCodeLimit bytes, holds a byte, and has no dash first,
// last or next to another dash.
QZ_INLINE bool isShortPlain(const char* text, const CodeBits& bits)
{
    std::uint32_t inCode = lowBits(bits.length);
    std::uint32_t dashes = bits.dashes & inCode;
    std::uint32_t lastByte = inCode & ~(inCode >> 1);
    bool shortRun = static_cast<unsigned>(bits.length - 1) < kShortCodeLimit - 1u;  // 1 to kShortCodeLimit - 1 bytes
    return shortRun && text[bits.length] == 0 && (dashes & (1 | (dashes >> 1) | lastByte)) == 0;
}

QZ_INLINE PlainCode plainCode(const char* text, const CodeBits& bits)
{
    std::uint32_t inCode = lowBits(bits.length);
    std::uint32_t dashes = bits.dashes & inCode;
    std::uint32_t secondLastByte = (inCode & ~(inCode >> 1)) >> 1;
    char last = text[bits.length - 1];
    bool suffixed = ((dashes & secondLastByte) != 0) & (last == '1' || last == '2');
    return {text, dashes, bits.length - 2 * suffixed, suffixed, suffixed ? last : '\0'};
}

// The dashes of `a` less those of `b`, both counted at once in the halves of one 64-bit
// word: bits are added up in parallel over ever wider fields (the popcount instruction is
// not part of the base x86-64 set).
QZ_INLINE int dashCountDifference(std::uint32_t a, std::uint32_t b)
{
    std::uint64_t bits = a | std::uint64_t{b} << 32;
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    std::uint64_t sums = bits * 0x01010101;  // byte 3 counts a's bits, byte 7 b's
    return static_cast<int>((sums >> 24) & 0xFF) - static_cast<int>(sums >> 56);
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
bool compareShort(const char* first, const char* second, int& result)
{
    CodeBits bitsA = Scan::Read(first);
    CodeBits bitsB = Scan::Read(second);
    if (!isShortPlain(first, bitsA) || !isShortPlain(second, bitsB)) return false;
    PlainCode a = plainCode(first, bitsA);
    PlainCode b = plainCode(second, bitsB);
    int separators = dashCountDifference(a.dashes, b.dashes) - a.suffixed + b.suffixed;
    int at = std::min({Scan::CommonPrefix(first, second), a.length, b.length});
    if (separators != 0)
        result = separators;
    else if (at == a.length && at == b.length)
        result = (a.suffix > b.suffix) - (a.suffix < b.suffix);
    else
        result = numberDifference(a, b, static_cast<int>(std::bit_width(a.dashes & lowBits(at))));
    return true;
}

}  // namespace

bool CompareShortCodes(const CString& first, const CString& second, int& result)
{
    return compareShort<FastestScan>(first, second, result);
}

bool CompareShortCodesByteByByte(const CString& first, const CString& second, int& result)
{
    return compareShort<ByteScan>(first, second, result);
}
