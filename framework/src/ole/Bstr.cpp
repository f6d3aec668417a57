// Counted 16-bit strings: a 32-bit byte count, the characters and a zero character, in one
// block from malloc.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fw/OleAuto.h"

namespace {

std::uint32_t* header(BSTR text)
{
    // The byte count sits in the 32-bit word just before the first character.
    return reinterpret_cast<std::uint32_t*>(text) - 1;
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text)
{
    if (text == nullptr) return nullptr;
    // Counts characters up to, not including, the zero character.
    UINT length = 0;
    while (text[length] != 0) ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    // Rejects lengths whose count, header and terminator would not fit in 32 bits, so the stored
    // count never wraps.
    if (bytes > UINT32_MAX - sizeof(std::uint32_t) - sizeof(OLECHAR)) return nullptr;
    // With 2-byte characters a length of 3 takes 4 + 6 + 2 = 12 bytes.
    auto* block = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    *block = static_cast<std::uint32_t>(bytes);
    BSTR result = reinterpret_cast<BSTR>(block + 1);
    // Without text the characters are zeros, giving a string of the given length to fill in.
    if (text != nullptr) {
        std::memcpy(result, text, bytes);
    } else {
        std::memset(result, 0, bytes);
    }
    result[length] = 0;
    return result;
}

void SysFreeString(BSTR text)
{
    if (text != nullptr) std::free(header(text));
}

UINT SysStringLen(BSTR text)
{
    // The header holds bytes, so dividing by the character size gives characters: 6 bytes are 3.
    return text == nullptr ? 0 : *header(text) / sizeof(OLECHAR);
}
