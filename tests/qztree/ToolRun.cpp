/*
 * Runs the built qztree as a child process for the tests. The child's standard output and error go
 * to files beside the test's folder, its address space is optionally capped with RLIMIT_AS, and
 * the tool is taken from QZ_TEST_BIN_DIR or the current folder. The parent waits, turns the wait
 * status into a code, reads both files back and deletes them. write and entries use the same
 * TempDir, so a test writes its input, runs the tool, then lists what the run left.
 */
#include "qztree/ToolRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/FileContent.h"

bool SanitizerReservesAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

std::string QzTreeToolTest::write(const std::string& name, const std::string& content)
{
    WriteFile(dir / name, content);
    return dir / name;
}

namespace {

// In the child: standard output and error to the files, the address space limited, then
// the tool. Exits 127 when the tool cannot be started.
[[noreturn]] void startTool(const std::vector<std::string>& argv, const std::string& out, const std::string& err,
                            std::size_t addressSpace)
{
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failure to open or redirect ends the child with 127, which run reports as an ordinary exit
    // status.
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
    if (addressSpace != 0) {
        rlimit limit{addressSpace, addressSpace};
        // Soft and hard limits are both set, so the tool cannot raise the cap again.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    std::vector<char*> pointers;
    for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
}

}  // namespace

ToolRun QzTreeToolTest::run(const std::vector<std::string>& arguments, std::size_t addressSpace)
{
    const char* bin = std::getenv("QZ_TEST_BIN_DIR");
    std::vector<std::string> argv{std::string(bin != nullptr ? bin : ".") + "/qztree"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The captured output lives beside the test's folder, so that entries() sees only the tool's files.
    std::string out = dir.path() + ".out";
    std::string err = dir.path() + ".err";
    pid_t child = fork();
    if (child == 0) startTool(argv, out, err, addressSpace);
    int status = 0;
    // Unless waitpid returns this child, the result is status -1 with an explanation, and no
    // output files are read.
    if (child < 0 || waitpid(child, &status, 0) != child) return {-1, "", "the tool could not be run"};
    // A tool killed by a signal reports 128 plus its number, e.g. 139 for signal 11.
    ToolRun result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(out), ReadFile(err)};
    unlink(out.c_str());
    unlink(err.c_str());
    return result;
}

std::vector<std::string> QzTreeToolTest::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
