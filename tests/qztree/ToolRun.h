// Running the built qztree as a process, in a temporary folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/TempDir.h"

// The header line of every structure file.
inline const std::string kStructureHeader = "upcode,itemno,code,name,colour,bold\n";

// How a run of the tool ended: its exit status (128 + the signal for a killed one), standard
// output and standard error.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// True when the tests and the tool are built with the address sanitizer, which reserves far
// more address space than any limit a test could set.
bool SanitizerReservesAddressSpace();

class QzTreeToolTest : public ::testing::Test {
public:
    // Writes `content` to `name` in the test's folder; its path.
    std::string write(const std::string& name, const std::string& content);
    // Runs the tool with `arguments`, each passed as it is (no shell). With `addressSpace`
    // nonzero the tool may map at most that many bytes (RLIMIT_AS).
    ToolRun run(const std::vector<std::string>& arguments, std::size_t addressSpace = 0);
    // The names in the test's folder, sorted, for seeing what a run left behind.
    std::vector<std::string> entries() const;

    TempDir dir;
};
