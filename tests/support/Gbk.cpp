/*
 * Thin test wrappers that forward to the converters that throw.
 */
#include "support/Gbk.h"

#include "fw/Gbk.h"

CString Gbk(const std::string& utf8)
{
    return Utf8ToGbkOrThrow(utf8);
}

std::string Utf8(const CString& gbk)
{
    return GbkToUtf8OrThrow(gbk);
}
