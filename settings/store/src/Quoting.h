// Values placed in the store's queries.
#pragma once

#include "fw/CString.h"

// `value` for a statement: between apostrophes, each of its own apostrophes doubled.
CString Quoted(const CString& value);
