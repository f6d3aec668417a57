// A fixture for running qzsettings on a fresh database of one backend, with an application
// folder per computer in a temporary folder. The user is bob unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/ToolProcess.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

class CliTest : public ::testing::TestWithParam<std::string> {
protected:
    CliTest() : m_db(GetParam(), m_dir) {}

    // The application folder of computer `machine`, created on first use.
    std::string App(const std::string& machine);
    // Runs the tool on computer `machine` as bob: --db, --app-path, --machine and --user
    // come first, then `args`.
    ToolResult On(const std::string& machine, const std::vector<std::string>& args, const std::string& input = "");
    // Runs the tool with `args` alone and the environment variables `variables`.
    ToolResult Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& variables = {},
                   const std::string& input = "");
    // The arguments that On() puts first.
    std::vector<std::string> Place(const std::string& machine) const;

    // Writes `content` to `name` in the temporary folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& content);
    static std::string ReadFile(const std::string& path);
    // The content of bob's stored file `filePathName`, fetched with download --to.
    std::string Stored(const std::string& filePathName);

    const TempDir& Dir() const { return m_dir; }
    const std::string& Database() const { return m_db.address(); }

private:
    TempDir m_dir;
    TestDatabase m_db;
};

// For failing checks: the whole outcome of a run.
std::ostream& operator<<(std::ostream& os, const ToolResult& result);
