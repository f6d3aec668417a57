// The download list of a stored row (its UpdateComputer text): machine entries written one
// after another, each a machine name followed by ";", e.g. "alpha;beta;". An empty list means
// no computer has downloaded the row.
//
// Entries are matched whole and byte for byte: an entry starts at the start of the list or
// right after a ";" and runs to the next ";". So "b" never matches inside "ab;", and case is
// never changed. Text after the last ";" is no entry; editing keeps it as it is.
#pragma once

#include <vector>

#include "fw/CString.h"

namespace qzcore {

// The machine names of `list` in order, each without its ";"; text after the last ";" is
// given as it is.
std::vector<CString> EntryNames(const CString& list);

// True when `list` holds the entry of machine `name`.
bool HasEntry(const CString& list, const CString& name);

// `list` with the entry of `name` appended at the end. A list whose last entry lacks its
// ";" gets one first, so the new entry never runs into the old text.
CString WithEntry(const CString& list, const CString& name);

// `list` with every entry of `name` removed; the other entries stay in their order.
CString WithoutEntry(const CString& list, const CString& name);

}  // namespace qzcore
