// The fuzz targets' entry functions. Each takes any bytes, returns 0, and aborts when the
// code under test breaks its promise. libFuzzer calls them through LibFuzzerEntry.cpp; the
// unit tests replay the corpus under fuzz/corpus/<target> through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>

// First byte even: the rest as GBK; odd: as UTF-8. Text that converts must convert back to
// exactly the same bytes; text that does not is refused, never changed.
int FuzzGbkRoundTrip(const std::uint8_t* data, std::size_t size);

// Any bytes as one value of an INSERT. A value that is not refused must give exactly one
// statement that SQLite prepares and runs, storing the value byte for byte.
int FuzzStatementFormat(const std::uint8_t* data, std::size_t size);

// Two codes, split at the first newline (each read up to its first zero byte), ordered by
// CompByCodeNum: the same sign as the model in CodeNumberModel.h, and exactly the negated result
// with the arguments swapped. Inputs with a number of nine or more digits are skipped.
int FuzzCodeNumberOrder(const std::uint8_t* data, std::size_t size);

// The words of an argument vector, split at zero bytes, parsed as qzsettings parses its
// command line: it parses, or throws StartError with a one-line message; nothing else.
int FuzzCommandLineParse(const std::uint8_t* data, std::size_t size);

// A pattern and a text, split at the first newline (each ending at its first zero byte, at
// most 256 and 4096 bytes), compiled and searched by CStringFind: a refused pattern leaves no
// program, an accepted one emits the size it counted, and a match lies inside the text.
int FuzzPatternSearch(const std::uint8_t* data, std::size_t size);
