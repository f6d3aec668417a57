/*
 * Fuzz target that converts the bytes after the first one between GBK and UTF-8, in a direction
 * chosen by the first byte. Whatever converts must convert back to exactly the input bytes, or the
 * run aborts. Input that fails the first conversion is simply skipped.
 */
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "fw/CString.h"
#include "fw/Gbk.h"

namespace {

void require(bool promise)
{
    if (!promise) std::abort();
}

}  // namespace

int FuzzGbkRoundTrip(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        std::string utf8;
        if (!GbkToUtf8(text, utf8)) return 0;
        CString back;
        require(Utf8ToGbk(utf8, back));
        require(std::string_view(back.c_str(), back.GetLength()) == text);
    } else {
        CString gbk;
        if (!Utf8ToGbk(text, gbk)) return 0;
        std::string back;
        require(GbkToUtf8(std::string_view(gbk.c_str(), gbk.GetLength()), back));
        require(back == text);
    }
    return 0;
}
