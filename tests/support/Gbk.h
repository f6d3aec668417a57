// Test text in UTF-8 turned into the GBK the module and the client libraries speak, and back.
#pragma once

#include <string>

#include "fw/CString.h"

// `utf8` as GBK; throws when a character has no GBK form.
CString Gbk(const std::string& utf8);
// `gbk` as UTF-8; throws when the bytes are not GBK.
std::string Utf8(const CString& gbk);
