// The numbered-code order for the codes almost every product structure holds: a digit first,
// then only digits and single dashes. Two such codes are ordered in one pass over their bytes,
// with nothing to trim, clean or copy.
#pragma once

// Orders `first` and `second` as CompareCodeNumbers does and stores the result in `result`,
// when both codes are of the plain form: a digit first, only digits and dashes, no two dashes
// in a row, no dash at the end. Returns false, leaving `result` alone, when either is not;
// the caller then applies the full rules. Neither pointer may be null.
bool ComparePlainCodes(const char* first, const char* second, int& result);
