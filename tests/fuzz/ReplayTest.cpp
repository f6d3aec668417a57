// Replays the fuzz corpus under fuzz/corpus through the targets' own entry functions, so that
// an input a fuzzer once found stays harmless: a broken promise aborts the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/FileContent.h"

namespace {

struct Target {
    const char* corpus;
    int (*entry)(const std::uint8_t* data, std::size_t size);
};

TEST(FuzzCorpus, EveryInputReplaysCleanly)
{
    const Target targets[] = {{"gbk_round_trip", FuzzGbkRoundTrip},
                              {"statement_format", FuzzStatementFormat},
                              {"code_number_order", FuzzCodeNumberOrder},
                              {"command_line_parse", FuzzCommandLineParse},
                              {"pattern_search", FuzzPatternSearch}};
    for (const Target& target : targets) {
        const std::filesystem::path folder = std::filesystem::path(QZ_FUZZ_CORPUS) / target.corpus;
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const std::string bytes = ReadFile(entry.path());
            EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << "no corpus for " << target.corpus;
    }
}

}  // namespace
