// The search reads texts of single-byte characters with sets of paths and texts with GBK
// characters path by path. Each random pattern and text here is searched twice: as written in
// ASCII letters, and with every letter replaced by a GBK character. Both searches must find
// the same match and the same groups, each offset doubled in the GBK twin.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pdmfc/StringFind.h"

namespace {

// A pattern or text written twice, in ASCII letters and in GBK characters.
struct Twins {
    std::string ascii;
    std::string gbk;

    void Add(const std::string& both) { Add(both, both); }
    void Add(const std::string& asciiPart, const std::string& gbkPart)
    {
        ascii += asciiPart;
        gbk += gbkPart;
    }
    void Add(const Twins& other) { Add(other.ascii, other.gbk); }
};

// a, b and c and their GBK twins, 啊 B0A1, 阿 B0A2, 埃 B0A3.
const char* const kLetters[][2] = {{"a", "\xB0\xA1"}, {"b", "\xB0\xA2"}, {"c", "\xB0\xA3"}};

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    Twins Pattern(int depth)
    {
        Twins pattern = Term(depth);
        if (Chance(4)) {
            pattern.Add("|");
            pattern.Add(Term(depth));
        }
        return pattern;
    }

    Twins Text()
    {
        Twins text;
        for (int n = Pick(12); n > 0; --n) {
            const int letter = Pick(3);
            text.Add(kLetters[letter][0], kLetters[letter][1]);
        }
        return text;
    }

private:
    Twins Term(int depth)
    {
        Twins term = Factor(depth);
        for (int n = Pick(3); n > 0; --n) term.Add(Factor(depth));
        return term;
    }

    Twins Factor(int depth)
    {
        Twins factor = Atom(depth);
        static const char* const kRepeats[] = {"", "", "*", "+", "?"};
        factor.Add(kRepeats[Pick(5)]);
        return factor;
    }

    Twins Atom(int depth)
    {
        Twins atom;
        switch (Pick(depth > 0 ? 9 : 7)) {
            case 0:
            case 1:
            case 2: {
                const int letter = Pick(2);
                atom.Add(kLetters[letter][0], kLetters[letter][1]);
                break;
            }
            case 3:
                atom.Add(".");
                break;
            case 4:
                atom.Add("[ab]", "[\xB0\xA1\xB0\xA2]");
                break;
            case 5:
                atom.Add("[^a]", "[^\xB0\xA1]");
                break;
            case 6:
                atom.Add(Chance(2) ? "^" : "$");
                break;
            default:
                atom.Add("(");
                atom.Add(Pattern(depth - 1));
                atom.Add(")");
                break;
        }
        return atom;
    }

    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    bool Chance(int oneIn) { return Pick(oneIn) == 0; }

    std::mt19937 m_random;
};

// Every match entry of `find`, as (start, length) pairs; (-1, -1) for an entry with no part.
std::vector<std::pair<int, int>> Entries(CStringFind& find, int scale)
{
    std::vector<std::pair<int, int>> entries;
    for (int n = 0; n <= CStringFind::kMaxGroups; ++n) {
        int start = -1, length = -1;
        if (find.GetMatch(n, start, length))
            entries.emplace_back(start * scale, length * scale);
        else
            entries.emplace_back(-1, -1);
    }
    return entries;
}

TEST(StringFindTwinTest, SingleByteAndGbkTextsFindTheSameMatches)
{
    Generator generator(20261213);
    int compared = 0;
    for (int p = 0; p < 3000; ++p) {
        const Twins pattern = generator.Pattern(2);
        CStringFind ascii, gbk;
        const bool compiled = ascii.Compile(pattern.ascii.c_str());
        ASSERT_EQ(compiled, gbk.Compile(pattern.gbk.c_str()) != FALSE) << pattern.ascii;
        if (!compiled) continue;
        for (int t = 0; t < 20; ++t) {
            const Twins text = generator.Text();
            SCOPED_TRACE("pattern '" + pattern.ascii + "' text '" + text.ascii + "'");
            const int at = ascii.Find(text.ascii.c_str());
            ASSERT_EQ(gbk.Find(text.gbk.c_str()), at < 0 ? -1 : 2 * at);
            ASSERT_EQ(Entries(gbk, 1), Entries(ascii, 2));
            ++compared;
        }
    }
    EXPECT_GT(compared, 10000);
}

}  // namespace
