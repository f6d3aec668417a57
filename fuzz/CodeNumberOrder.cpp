#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CodeNumberModel.h"
#include "FuzzTargets.h"
#include "QZUserSettings/ProductStructItem.h"

namespace {

void require(bool promise)
{
    if (!promise) std::abort();
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The model reads numbers with atoi and subtracts them, so it agrees only while every number
// and every difference of two fits in an int: numbers of at most eight digits always do. The
// order skips bytes other than digits and dashes, so only a dash ends a number.
bool numbersFitAnInt(std::string_view text)
{
    int run = 0;
    for (char ch : text) {
        if (ch == '-') run = 0;
        if (std::isdigit(static_cast<unsigned char>(ch))) ++run;
        if (run > 8) return false;
    }
    return true;
}

CProductStructItem itemWithCode(std::string_view code)
{
    CProductStructItem item;
    item.m_strCode = CString(std::string(code).c_str());
    return item;
}

}  // namespace

int FuzzCodeNumberOrder(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const std::string_view firstCode = text.substr(0, split);
    const std::string_view secondCode = split == std::string_view::npos ? "" : text.substr(split + 1);
    if (!numbersFitAnInt(firstCode) || !numbersFitAnInt(secondCode)) return 0;
    const CProductStructItem first = itemWithCode(firstCode);
    const CProductStructItem second = itemWithCode(secondCode);
    const int forward = CProductStructItem::CompByCodeNum(&first, &second);
    const int backward = CProductStructItem::CompByCodeNum(&second, &first);
    require(sign(forward) == sign(ModelCompareCodeNumbers(first.m_strCode, second.m_strCode)));
    require(backward == -forward);
    return 0;
}
