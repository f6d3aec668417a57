/*
 * Forks each child first and then releases them all at once by closing the pipe's write end, which
 * makes each child's blocked read return end of file.
 */
#include "support/Processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

std::vector<int> RunProcessesAtOnce(int count, const std::function<int(int index)>& body)
{
    int gate[2];
    if (pipe(gate) != 0) throw std::runtime_error("cannot create the start gate");
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        pid_t pid = fork();
        if (pid == 0) {
            // Each child closes its copy of the write end; otherwise that copy would keep the pipe
            // open and the child's read would never return.
            close(gate[1]);
            char ignored;
            static_cast<void>(!read(gate[0], &ignored, 1));  // returns once the parent closes its end
            _exit(body(index));
        }
        // A failed fork stops the loop, but the children already forked are still released and
        // reaped before the error is thrown.
        if (pid < 0) break;
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<int> statuses;
    for (pid_t pid : children) {
        int status = 0;
        bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        statuses.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    if (static_cast<int>(children.size()) != count) throw std::runtime_error("cannot start every process");
    return statuses;
}
