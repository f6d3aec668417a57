// The members of a bracket expression, gathered while it is parsed and then written as the
// operand of an ANYOF or ANYBUT node (format: StringFindProgram.h).
#pragma once

#include <bitset>
#include <utility>
#include <vector>

namespace stringfind {

class CharSet {
public:
    // Adds the characters with codes first to last (single bytes below 256, double-byte
    // characters from 256 on).
    void Add(unsigned first, unsigned last);
    // Bytes that Encode gives.
    int EncodedSize() const;
    std::vector<unsigned char> Encode() const;

private:
    std::bitset<256> m_singles;
    std::vector<std::pair<unsigned, unsigned>> m_doubles;
};

}  // namespace stringfind
