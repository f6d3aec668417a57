// The order of product codes read as dash-separated numbers, worked out in place over the
// codes' bytes: no copy of a code is made and nothing is allocated.
#pragma once

// Compares two zero-terminated GBK codes as CProductStructItem::CompByCodeNum orders items
// (see ProductStructItem.h for the rules). Negative, 0 or positive; never fails. Neither
// pointer may be null.
int CompareCodeNumbers(const char* first, const char* second);
