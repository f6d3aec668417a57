// GUID, the platform's 128-bit identifier, and its class-identifier name CLSID, with the
// platform's layout: a 32-bit, two 16-bit and eight 8-bit fields.
#pragma once

#include <cstdint>
#include <cstring>

struct GUID {
    // The fields in the order of the identifier's text form ({Data1-Data2-Data3-Data4}).
    ///@{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    ///@}
};
// A GUID that names a class; and how both are passed, by reference to const.
///@{
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const CLSID& REFCLSID;
///@}

// True when both identifiers have the same 16 bytes.
///@{
inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
///@}
