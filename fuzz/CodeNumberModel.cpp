/*
 * Computes the numbered-code order the plain way and generates random codes for the fuzz tests to
 * compare against. prepare turns a code into a ModelCode with a leading-digit flag, a dash count,
 * an optional suffix and a list of number texts. ModelCompareCodeNumbers then compares two such
 * records step by step. The generators build codes from randomDigits, pick and chance, all drawing
 * from the caller's mt19937, so one seed always yields the same list.
 */
#include "CodeNumberModel.h"

#include <cstdlib>
#include <string>

#include "fw/TextCompare.h"

namespace {

const unsigned char* bytes(const CString& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct ModelCode {
    bool numericLed = false;
    int separators = 0;
    CString suffix;
    std::vector<CString> segments;
};

// Trims the code, sets a "-1" or "-2" ending aside, keeps only digits and dashes, then splits at
// dashes. An empty trimmed code returns a record that is not numeric-led. For example, "7-3-1"
// gives suffix "-1" and segments "7" and "3" with one separator.
ModelCode prepare(const CString& code)
{
    ModelCode model;
    CString copy = code;
    copy.Trim();
    if (_mbscmp(bytes(copy), bytes("")) == 0) return model;
    model.numericLed = isDigit(copy[0]);
    CString tail = copy.Right(2);
    if (copy.GetLength() >= 2 && (_mbscmp(bytes(tail), bytes("-1")) == 0 || _mbscmp(bytes(tail), bytes("-2")) == 0)) {
        model.suffix = tail;
        copy = copy.Left(copy.GetLength() - 2);
    }
    CString cleaned;
    for (int i = 0; i < copy.GetLength(); ++i)
        if (isDigit(copy[i]) || copy[i] == '-') cleaned += copy[i];
    // The loop stops at a dash in position 0, so after a doubled dash the rest stays one segment.
    // "12--3" gives "12" and "-3" with one separator.
    for (int dash = cleaned.Find('-'); dash > 0; dash = cleaned.Find('-')) {
        model.segments.push_back(cleaned.Left(dash));
        cleaned = cleaned.Mid(dash + 1);
        ++model.separators;
    }
    model.segments.push_back(cleaned);
    return model;
}

// Draws 1 to 3 digits. Without leadingZeros, a zero that would lead several digits becomes 1, so
// "05" turns into "15", while a lone "0" stays.
CString randomDigits(std::mt19937& random, bool leadingZeros)
{
    std::uniform_int_distribution<int> length(1, 3);
    std::uniform_int_distribution<int> digit(0, 9);
    CString text;
    int n = length(random);
    for (int i = 0; i < n; ++i) {
        char c = static_cast<char>('0' + digit(random));
        if (i == 0 && c == '0' && n > 1 && !leadingZeros) c = '1';
        text += c;
    }
    return text;
}

template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& choices)
{
    // choices must not be empty, since its size minus one is the upper bound of the draw.
    return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
}

// Bytes the order skips: letters, a point, blanks and a double-byte character (GBK for 中).
const std::vector<CString> kSkipped = {"a", "X", ".", " ", "\xD6\xD0"};

bool chance(std::mt19937& random, int percent)
{
    // True with the given percent chance, drawn from 0 to 99.
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
}

}  // namespace

int ModelCompareCodeNumbers(const CString& first, const CString& second)
{
    ModelCode a = prepare(first);
    ModelCode b = prepare(second);
    // Either code not starting with a digit sends the pair to lstrcmpA on the codes as given,
    // untrimmed.
    if (!a.numericLed || !b.numericLed) return lstrcmpA(first, second);
    if (a.separators != b.separators) return a.separators - b.separators;
    // Equal separator counts mean equal segment counts, since each code has one more segment than
    // dashes. The first segments whose texts differ decide by their atoi difference. For example,
    // "3-10" and "3-9" give 10 - 9 = 1. "01" and "1" give 0 and end the comparison there.
    for (size_t i = 0; i < a.segments.size(); ++i) {
        if (_mbsicmp(bytes(a.segments[i]), bytes(b.segments[i])) != 0)
            return std::atoi(a.segments[i]) - std::atoi(b.segments[i]);
    }
    if (!a.suffix.IsEmpty() && !b.suffix.IsEmpty()) return lstrcmpA(a.suffix, b.suffix);
    // With equal numbers, a code with a suffix sorts after one without.
    if (!a.suffix.IsEmpty()) return 1;
    if (!b.suffix.IsEmpty()) return -1;
    return 0;
}

std::vector<CString> GenerateQuirkyCodes(std::mt19937& random, int count)
{
    const std::vector<CString> oddStarts = {"", " ", "\t", "-1", "-", "A", "x1", "-5-3", "\xB0\xA1", "1"};
    const std::vector<CString> separators = {"-", "-", "-", "-", "--", "---"};
    const std::vector<CString> endings = {"", "", "", "-1", "-2", "-3", "-", "--1", "-01"};
    const std::vector<CString> blanks = {"", "", " ", "\t ", "\r\n"};
    std::vector<CString> codes;
    while (static_cast<int>(codes.size()) < count) {
        CString code;
        // 15% of codes start from an odd beginning, optionally followed by up to three digits,
        // with no dashed numbers after it.
        if (chance(random, 15)) {
            code = pick(random, oddStarts);
            if (chance(random, 50)) code += randomDigits(random, true);
        } else {
            int segments = std::uniform_int_distribution<int>(1, 4)(random);
            code = randomDigits(random, true);
            for (int i = 1; i < segments; ++i) {
                // 15% of later numbers are preceded by a byte the order skips. The separator may
                // be doubled or tripled, and 30% of later numbers may keep leading zeros.
                if (chance(random, 15)) code += pick(random, kSkipped);
                code += pick(random, separators);
                code += randomDigits(random, chance(random, 30));
            }
            code += pick(random, endings);
        }
        // Blanks go around the code on both sides.
        codes.push_back(pick(random, blanks) + code + pick(random, blanks));
    }
    return codes;
}

std::vector<CString> GeneratePlainCodes(std::mt19937& random, int count)
{
    const std::vector<CString> endings = {"", "", "-1", "-2"};
    std::vector<CString> codes;
    // Plain codes have 1 to 3 numbers joined by single dashes with no leading zeros. 10% of them
    // start with a space, 10% of later numbers are preceded by a skipped byte, and the only
    // endings are "-1" and "-2".
    while (static_cast<int>(codes.size()) < count) {
        int segments = std::uniform_int_distribution<int>(1, 3)(random);
        CString code = chance(random, 10) ? " " : "";
        code += randomDigits(random, false);
        for (int i = 1; i < segments; ++i) {
            if (chance(random, 10)) code += pick(random, kSkipped);
            code += "-";
            code += randomDigits(random, false);
        }
        code += pick(random, endings);
        codes.push_back(code);
    }
    return codes;
}
