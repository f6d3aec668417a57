// Whole-file reads and writes for tests.
#pragma once

#include <string>

// Writes `bytes` to `path`, creating its folders; throws when it cannot.
void WriteFile(const std::string& path, const std::string& bytes);
// The bytes of the file at `path`; throws when it cannot be read.
std::string ReadFile(const std::string& path);
