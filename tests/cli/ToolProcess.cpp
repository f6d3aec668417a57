/*
 * Starts a program as a child process and collects what it printed and its exit status, in one of
 * two ways. RunProcess puts three close-on-exec pipes on the child's standard input, output and
 * error through posix_spawn. Exchange then feeds the input and drains both outputs together with
 * poll, and ExitStatus reaps the child. RunOnTerminal runs the program under forkpty instead: it
 * writes the typed text to the master side and reads everything back with ReadAll until the
 * child's side is gone. PointersTo builds argv and envp from string vectors, which must stay alive
 * until the spawn or exec has happened.
 */
#include "cli/ToolProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

// The test process's own environment, which ToolEnvironment copies entry by entry.
extern char** environ;

namespace {

// argv or envp for exec: pointers into `texts`, ending with null.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    // The pointers stay valid only while `texts` is neither resized nor destroyed, so callers keep
    // both string vectors alive until the child has started.
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExitStatus(pid_t child)
{
    int status = 0;
    // Retries on EINTR so that a signal arriving during the wait does not lose the child's status;
    // any other failure throws.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    // A child ended by a signal gives -1, as ToolResult documents; otherwise the result is the
    // status the child passed to exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Owns both ends of a pipe and closes whichever is still open when destroyed; -1 marks a closed
// end, so each descriptor is closed at most once.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        // O_CLOEXEC keeps both ends out of the exec'd child; the child gets them only as the
        // descriptors 0, 1 and 2 made by the spawn's dup2 actions.
        if (pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        // Setting -1 after closing lets ~Pipe and Exchange call this again without closing a
        // descriptor number that has since been reused.
        if (fd[0] >= 0) close(fd[0]);
        fd[0] = -1;
    }
    void CloseWrite()
    {
        if (fd[1] >= 0) close(fd[1]);
        fd[1] = -1;
    }
};

// Reads `fd` until end of file or, for a terminal, until the other side is gone (EIO).
void ReadAll(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

// Writes `input` to one pipe while reading two others, so that no side blocks the other.
void Exchange(Pipe& in, const std::string& input, Pipe& out, Pipe& err, ToolResult& result)
{
    // Counts input bytes already delivered, so that a partial write resumes where it stopped.
    size_t written = 0;
    // With no input, the write end is closed at once, so the child sees end of file on its first
    // read instead of waiting.
    if (input.empty()) in.CloseWrite();
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        // A closed end holds -1, which poll ignores, so finished pipes need no removal from the
        // set.
        pollfd fds[3] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}, {in.fd[1], POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        char buffer[4096];
        Pipe* readers[2] = {&out, &err};
        std::string* targets[2] = {&result.out, &result.err};
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is accepted with POLLIN so that a pipe whose writer has gone is read once
            // more, returns 0 and is closed; otherwise the loop would spin on it.
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t got = read(readers[i]->fd[0], buffer, sizeof buffer);
            if (got > 0)
                targets[i]->append(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                readers[i]->CloseRead();
        }
        // POLLERR or POLLHUP here means the child closed its standard input; the write then fails
        // and the end is closed, so the loop stops watching it.
        if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            ssize_t put = write(in.fd[1], input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<size_t>(put);
            if (put < 0 || written == input.size()) in.CloseWrite();
        }
    }
}

}  // namespace

std::string ToolPath()
{
    const char* bin = std::getenv("QZ_TEST_BIN_DIR");
    // An unset or empty variable throws rather than letting a bare "/qzsettings" be run.
    if (!bin || !*bin) throw std::runtime_error("QZ_TEST_BIN_DIR is not set");
    return std::string(bin) + "/qzsettings";
}

std::vector<std::string> ToolEnvironment(const std::map<std::string, std::string>& variables)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("QZ_", 0) != 0) environment.push_back(*entry);
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    // Configuration files of whoever runs the tests play no part, unless a test names one or
    // the folder of the user's file.
    if (!variables.count("QZ_CONFIG") && !variables.count("XDG_CONFIG_HOME")) environment.push_back("QZ_CONFIG=");
    return environment;
}

ToolResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& input)
{
    // argv[0] is the program path itself, followed by `args`.
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    // Copied because PointersTo needs writable strings and `environment` is const.
    std::vector<std::string> envTexts = environment;
    std::vector<char*> argv = PointersTo(argvTexts);
    std::vector<char*> envp = PointersTo(envTexts);

    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 actions run only in the child, placing the pipe ends on descriptors 0, 1 and 2.
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], STDERR_FILENO);
    pid_t child = 0;
    // posix_spawn does not search PATH, so `program` must be a path, such as ToolPath() or
    // /usr/bin/setpriv.
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    // The parent drops the child's ends; while it held a write end, the output pipes would never
    // report end of file and Exchange would not return.
    in.CloseRead();
    out.CloseWrite();
    err.CloseWrite();

    ToolResult result;
    Exchange(in, input, out, err, result);
    // The wait comes after the output has been drained, so a child blocked on a full pipe cannot
    // deadlock against waitpid.
    result.status = ExitStatus(child);
    return result;
}

ToolResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& typed)
{
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = environment;
    std::vector<char*> argv = PointersTo(argvTexts);
    std::vector<char*> envp = PointersTo(envTexts);

    int terminal = -1;
    // forkpty gives the child the new terminal as its controlling terminal and its standard input,
    // output and error, and stores the master side in `terminal`.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) throw std::runtime_error("forkpty failed");
    if (child == 0) {
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve fails; the parent then reads exit status 127.
        _exit(127);
    }
    // The terminal keeps what is typed until the program reads it.
    if (!typed.empty() && write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        throw std::runtime_error("cannot type into the terminal");
    ToolResult result;
    // Standard error also lands in `out`, since all three streams share the terminal; `err` stays
    // empty.
    ReadAll(terminal, result.out);
    close(terminal);
    result.status = ExitStatus(child);
    return result;
}
