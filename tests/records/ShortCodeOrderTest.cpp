// The chunked reading of short codes against the step-by-step model: codes of every length
// around the chunk boundaries, the vector scan and the byte-by-byte scan alike.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "CodeNumberModel.h"
#include "ItemOrderTestSupport.h"
#include "records/ShortCodeOrder.h"

namespace {

class CodesOfEveryLength : public ::testing::Test {
protected:
    std::mt19937 random{20261213};

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

    // A code of exactly `length` bytes: a digit first, then digits and single dashes with at
    // most nine digits to a number (so that the model's atoi reads it), and now and then a
    // suffix, a leading zero, or a byte that breaks the plain form.
    CString Code(int length)
    {
        static const char kBreakers[] = {' ', 'a', '.', '-', '\xD6'};
        std::vector<char> bytes;
        int digitsInRow = 0;
        for (int i = 0; i < length; ++i) {
            bool dash = i > 0 && i < length - 1 && bytes.back() != '-' && (digitsInRow == 8 || Below(4) == 0);
            bytes.push_back(dash ? '-' : static_cast<char>('0' + Below(10)));
            digitsInRow = dash ? 0 : digitsInRow + 1;
        }
        if (length >= 3 && Below(4) == 0) {
            bytes[length - 2] = '-';
            bytes[length - 1] = Below(2) == 0 ? '1' : '2';
        }
        if (length > 0 && Below(8) == 0) bytes[Below(length)] = kBreakers[Below(sizeof kBreakers)];
        return CString(bytes.data(), length);
    }

    // The code with one byte changed to another digit, so that it shares a prefix with it.
    CString Neighbour(const CString& code)
    {
        CString changed = code;
        int at = Below(code.GetLength());
        if (changed[at] >= '0' && changed[at] <= '9') changed.SetAt(at, static_cast<char>('0' + Below(10)));
        return changed;
    }
};

// The items compare through the vector scan where it applies and the byte-by-byte paths
// elsewhere; the byte-by-byte scan must give what the vector scan gives, and both what the
// model gives, to the int.
TEST_F(CodesOfEveryLength, MatchTheModelThroughEveryScan)
{
    constexpr int kLongest = 40;
    std::vector<CString> codes;
    for (int length = 0; length <= kLongest; ++length) {
        for (int n = 0; n < 6; ++n) {
            codes.push_back(Code(length));
            if (length > 0) codes.push_back(Neighbour(codes.back()));
        }
    }
    int shortPairs = 0;
    for (const CString& a : codes) {
        for (const CString& b : codes) {
            const int expected = ModelCompareCodeNumbers(a, b);
            CProductStructItem first = ItemWithCode(a);
            CProductStructItem second = ItemWithCode(b);
            ASSERT_EQ(CProductStructItem::CompByCodeNum(&first, &second), expected)
                << '"' << a.c_str() << "\" vs \"" << b.c_str() << '"';
            const int vector = CompareShortCodes(a, b);
            ASSERT_EQ(CompareShortCodesByteByByte(a, b), vector) << '"' << a.c_str() << "\" vs \"" << b.c_str() << '"';
            if (vector == kNotShortCodes) continue;
            ASSERT_EQ(vector, expected) << '"' << a.c_str() << "\" vs \"" << b.c_str() << '"';
            ++shortPairs;
        }
    }
    EXPECT_GT(shortPairs, static_cast<int>(codes.size())) << "the chunked path was hardly taken";
}

// Whatever a buffer held before stays past the terminating zero, inside the chunk that the
// vector scan reads: those bytes must not count. Each code is written over a longer text
// that would compare otherwise.
TEST(ShortCodeOrder, BytesPastTheTerminatingZeroDoNotCount)
{
    const char* const kCodes[] = {"12-3", "12-3-1", "7", "123456789", "12345678-1234567", "1-23456789-5-1", "5-0"};
    const char* const kLeftovers[] = {"99999999999999999999999999999999", "--------------------------------",
                                      "-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1"};
    for (const char* leftover : kLeftovers) {
        for (const char* a : kCodes) {
            for (const char* b : kCodes) {
                CString first;
                std::strcpy(first.GetBuffer(32), leftover);
                std::memcpy(first.GetBuffer(32), a, std::strlen(a) + 1);
                first.ReleaseBuffer();
                ASSERT_EQ(CompareShortCodes(first, b), ModelCompareCodeNumbers(a, b)) << a << " over " << leftover;
                ASSERT_EQ(CompareShortCodesByteByByte(first, b), ModelCompareCodeNumbers(a, b)) << a;
            }
        }
    }
}

}  // namespace
