// GBK <-> UTF-8 through iconv.
//
// The code page is iconv's "GBK", the host's ANSI code page 936. It is strict: a byte
// sequence outside the code page (a lone lead byte, a bad trail byte, the user-defined areas,
// 0xFF) fails the conversion instead of being replaced or skipped. Single byte 0x80 is the
// euro sign, as in code page 936 on the host, and the euro sign converts back to 0x80; the
// tests pin this choice, so a library that drops it is noticed.
//
// iconv does not report every character it cannot convert: glibc's GBK converter skips the
// tag characters U+E0000..U+E007F without an error. Every conversion is therefore converted
// back and compared with its input, and refused unless it gives the input again byte for byte.
#include "fw/Gbk.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "StringSize.h"

namespace {

constexpr const char* kGbk = "GBK";
constexpr const char* kUtf8 = "UTF-8";

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in` into `out`. Returns -1 on success, or the offset of the first
    // byte that does not convert (an invalid or incomplete sequence).
    long run(std::string_view in, std::string& out)
    {
        // No target here grows by more than 3 bytes per source byte (0x80 -> 3-byte euro).
        out.resize(in.size() * 3 + 4);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return src - in.data();
        out.resize(out.size() - dstLeft);
        return -1;
    }

private:
    iconv_t m_cd;
};

long convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    Converter converter(to, from);
    return converter.run(in, out);
}

// Length of the character whose first byte is `lead` in `encoding`.
size_t charLength(const char* encoding, unsigned char lead)
{
    if (std::string_view(encoding) == kGbk) return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Offset of the character of `in` (in `encoding`) that holds the first byte where `back`
// differs from it.
long firstDifference(const char* encoding, std::string_view in, std::string_view back)
{
    size_t differs =
        static_cast<size_t>(std::mismatch(in.begin(), in.end(), back.begin(), back.end()).first - in.begin());
    size_t start = 0;
    for (size_t next = 0; next <= differs && next < in.size();
         next += charLength(encoding, static_cast<unsigned char>(in[next])))
        start = next;
    return static_cast<long>(start);
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Throws, as every conversion does, when the system has no converter between the two; asks
// the system once.
void requireConverters()
{
    [[maybe_unused]] static const bool available = [] {
        Converter toGbk(kGbk, kUtf8);
        Converter toUtf8(kUtf8, kGbk);
        return true;
    }();
}

// Converts all of `in` as convert() does, then converts the result back: a conversion that
// does not give `in` again (a character dropped or replaced without an error) fails at the
// first character it lost. Returns -1 on success, or the offset of the first byte of `in`
// that does not convert exactly. ASCII is the same in both encodings and is copied as it is:
// file and folder names mostly are, and a converter costs more to open than to run.
long convertExact(const char* to, const char* from, std::string_view in, std::string& out)
{
    requireConverters();
    if (isAscii(in)) {
        out.assign(in);
        return -1;
    }
    long bad = convert(to, from, in, out);
    if (bad >= 0) return bad;
    std::string back;
    if (convert(from, to, out, back) < 0 && back == in) return -1;
    return firstDifference(from, in, back);
}

[[noreturn]] void throwBadText(const char* what, long offset)
{
    throw std::invalid_argument(std::string(what) + " at byte offset " + std::to_string(offset));
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, CString& out)
{
    std::string gbk;
    if (convertExact(kGbk, kUtf8, utf8, gbk) >= 0) return false;
    out = CString(gbk.data(), fw::stringLength(gbk.size()));
    return true;
}

bool GbkToUtf8(std::string_view gbk, std::string& out)
{
    std::string utf8;
    if (convertExact(kUtf8, kGbk, gbk, utf8) >= 0) return false;
    out = std::move(utf8);
    return true;
}

bool IsValidGbk(std::string_view text)
{
    std::string ignored;
    return convertExact(kUtf8, kGbk, text, ignored) < 0;
}

std::string GbkToUtf8OrThrow(const CString& gbk)
{
    std::string utf8;
    long bad = convertExact(kUtf8, kGbk, std::string_view(gbk.c_str(), static_cast<size_t>(gbk.GetLength())), utf8);
    if (bad >= 0) throwBadText("invalid GBK text", bad);
    return utf8;
}

CString Utf8ToGbkOrThrow(std::string_view utf8)
{
    std::string gbk;
    long bad = convertExact(kGbk, kUtf8, utf8, gbk);
    if (bad >= 0) throwBadText("invalid UTF-8 text, or a character GBK cannot hold,", bad);
    return CString(gbk.data(), fw::stringLength(gbk.size()));
}
