/*
 * Quotes a CString through qzcore's QuotedLiteral, passing its stored length.
 */
#include "Quoting.h"

#include <string_view>

#include "qzcore/SqlText.h"

CString Quoted(const CString& value)
{
    return qzcore::QuotedLiteral(std::string_view(value.c_str(), static_cast<std::size_t>(value.GetLength()))).c_str();
}
