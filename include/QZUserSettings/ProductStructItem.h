// One line of a product structure and the orders in which callers sort such lines.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

// An item of a product structure: its own code, the code of the item one level up, and an
// item number. Callers fill the members and sort collections of items by handing their
// sort one of the static ordering functions below.
//
// Each ordering function compares the items that `first` and `second` point to and returns
// a negative number when first sorts before second, 0 when they sort together, a positive
// number when first sorts after second. Neither pointer may be null; the items are only
// read, so any number of threads may compare items that nobody changes meanwhile. String
// orders use lstrcmpA (see fw/TextCompare.h). Numeric differences that do not fit in an
// int are given as INT_MAX or -INT_MAX, and a difference is never INT_MIN, so swapping the
// arguments negates every result exactly.
class QZ_MODULE_API CProductStructItem {
public:
    CString m_strUpCode;  // code of the item one level up
    int m_nItemNo = 0;    // item number
    CString m_strCode;    // the item's own code

    // first's item number minus second's.
    static int CompByItemNo(const CProductStructItem* first, const CProductStructItem* second);
    // The upper-level codes by lstrcmpA.
    static int CompByUpCode(const CProductStructItem* first, const CProductStructItem* second);
    // The codes by lstrcmpA.
    static int CompByCode(const CProductStructItem* first, const CProductStructItem* second);
    // The codes by lstrcmpA, descending: exactly the negation of CompByCode.
    static int DownCompByCode(const CProductStructItem* first, const CProductStructItem* second);

    // The codes read as dash-separated numbers (12-3-40), with a trailing "-1" or "-2" set
    // aside first as a suffix:
    //  - white space around a code is ignored, and so is every byte other than digits and
    //    dashes once the code is known to start with a digit;
    //  - a code that does not start with a digit (after trimming), or an empty one, puts
    //    the pair back on lstrcmpA of the codes as stored;
    //  - fewer dash-separated numbers sort first (the result is the difference of the
    //    counts of dashes); a doubled dash ends the splitting, the rest being one last
    //    number read as atoi reads it (12--3 is 12 and -3);
    //  - otherwise the first pair of numbers whose texts differ decides by their difference
    //    in value; when the values are equal (01 and 1) the result is 0 at once;
    //  - with all numbers equal in text, a code without a suffix sorts before one with a
    //    suffix (exactly -1 or 1), and "-1" before "-2".
    // Since leading zeros end the comparison early (7-01-3 sorts with both 7-1-2 and 7-1-4)
    // and mixed numeric and other codes fall back to lstrcmpA, this is not a strict weak
    // order over every set of codes. Over numeric-led codes whose numbers are each written
    // in one way only (no leading zeros, no doubled or trailing dashes) it is one.
    // Allocates nothing.
    static int CompByCodeNum(const CProductStructItem* first, const CProductStructItem* second);
};
