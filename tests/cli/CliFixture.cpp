/*
 * Gives each test computer its own folder in the fixture's temporary folder and runs the tool as a
 * child process. On() creates that folder, prefixes the arguments from Place() and hands them to
 * Run(). Files pass in and out in binary. Stored() fetches bob's stored content back through the
 * tool itself.
 */
#include "cli/CliFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string CliTest::App(const std::string& machine)
{
    std::string folder = m_dir / machine;
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> CliTest::Place(const std::string& machine) const
{
    return {"--db", m_db.address(), "--app-path", m_dir / machine, "--machine", machine, "--user", "bob"};
}

ToolResult CliTest::On(const std::string& machine, const std::vector<std::string>& args, const std::string& input)
{
    // Place() only names the folder, so it is created here first, because the tool rejects an
    // --app-path that does not exist.
    App(machine);
    std::vector<std::string> all = Place(machine);
    all.insert(all.end(), args.begin(), args.end());
    return Run(all, {}, input);
}

ToolResult CliTest::Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& variables,
                        const std::string& input)
{
    return RunProcess(ToolPath(), args, ToolEnvironment(variables), input);
}

std::string CliTest::WriteFile(const std::string& name, const std::string& content)
{
    std::string path = m_dir / name;
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string CliTest::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string CliTest::Stored(const std::string& filePathName)
{
    const std::string target = m_dir / "fetched";
    // Removes the previous fetch, so a failed download cannot leave older content to be read back
    // as this one's.
    std::filesystem::remove(target);
    ToolResult result = On("fetcher", {"download", filePathName, "--to", target});
    EXPECT_EQ(result.status, 0) << result;
    // A failed download is reported by EXPECT_EQ but does not stop the test, so the target is read
    // anyway.
    return ReadFile(target);
}

std::ostream& operator<<(std::ostream& os, const ToolResult& result)
{
    return os << "exit status " << result.status << "\n--- stdout:\n" << result.out << "--- stderr:\n" << result.err;
}
