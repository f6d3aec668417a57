// A log-on storm: runs `qzsettings sync` for every computer of a list, a fixed number at a
// time, then `qzsettings check` for each of them, and prints the throughput and the p50, p99
// and maximum latency of each phase, with the CPU time the clients and the database server
// spent. Every run counts: a sync that fails or a check that does not print "loaded" is
// reported and makes the program exit 1. With QZ_BENCH_RESULTS naming a file, appends the p99
// of each phase against its limit to it (see bench/report.sh).
//   storm_bench --tool QZSETTINGS --db ADDRESS --computers FILE --root DIR [--parallel N]
//               [--server-pid PID] [--pooler-pid PID] [--label TEXT]
// Each line of the computers file is "USER COMPUTER": the computer's application folder is
// ROOT/COMPUTER and the output of every run goes to ROOT/logs. bench/storm.sh prepares the
// server, the users' files and the list, and checks the computers' folders afterwards.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The limits the p99 of each phase is held to, in milliseconds.
constexpr double kSyncLimitMs = 250;
constexpr double kCheckLimitMs = 50;

struct Options {
    std::string tool;
    std::string db;
    std::string computers;
    std::string root;
    std::string label;
    int parallel = 20;
    long serverPid = 0;
    long poolerPid = 0;
};

struct Computer {
    std::string user;
    std::string name;
};

// One phase's figures.
struct Phase {
    std::vector<double> latenciesMs;
    double wallSeconds = 0;
    double clientCpuSeconds = 0;
    double serverCpuSeconds = 0;
    double poolerCpuSeconds = 0;
    int failed = 0;
};

[[noreturn]] void usage(const std::string& why)
{
    std::fprintf(stderr,
                 "storm_bench: %s\nusage: storm_bench --tool QZSETTINGS --db ADDRESS --computers FILE --root DIR"
                 " [--parallel N] [--server-pid PID] [--pooler-pid PID] [--label TEXT]\n",
                 why.c_str());
    std::exit(2);
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    std::map<std::string, std::string*> texts = {{"--tool", &options.tool},
                                                 {"--db", &options.db},
                                                 {"--computers", &options.computers},
                                                 {"--root", &options.root},
                                                 {"--label", &options.label}};
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) usage(name + " needs a value");
        const std::string value = argv[i + 1];
        if (texts.count(name) != 0)
            *texts[name] = value;
        else if (name == "--parallel")
            options.parallel = std::max(1, std::atoi(value.c_str()));
        else if (name == "--server-pid")
            options.serverPid = std::atol(value.c_str());
        else if (name == "--pooler-pid")
            options.poolerPid = std::atol(value.c_str());
        else
            usage("unknown option " + name);
    }
    if (options.tool.empty() || options.db.empty() || options.computers.empty() || options.root.empty())
        usage("--tool, --db, --computers and --root are needed");
    return options;
}

// The computers of the list; throws when it cannot be read or holds none.
std::vector<Computer> readComputers(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    std::vector<Computer> computers;
    Computer computer;
    while (in >> computer.user >> computer.name) computers.push_back(computer);
    if (computers.empty()) throw std::runtime_error(path + " names no computer");
    return computers;
}

// CPU seconds (user and system) of process `pid` with its reaped children, from /proc; 0 when
// it is gone or none was named.
double cpuOfProcess(long pid)
{
    if (pid <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;) values.push_back(value);
    if (values.size() < 15) return 0;
    // utime, stime, cutime and cstime are fields 14 to 17 of the line, 12 to 15 here.
    double ticks = 0;
    for (int i = 11; i < 15; ++i) ticks += std::atof(values[i].c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The parent process of `pid`, or 0.
long parentOf(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    return parent;
}

// CPU seconds of a server: its main process, the children it reaped (the sessions that
// ended), and the children that still run (its background workers and open sessions).
double cpuOfServer(long pid)
{
    if (pid <= 0) return 0;
    double seconds = cpuOfProcess(pid);
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return seconds;
    while (const dirent* entry = readdir(proc)) {
        const long child = std::atol(entry->d_name);
        if (child > 0 && parentOf(child) == pid) seconds += cpuOfProcess(child);
    }
    closedir(proc);
    return seconds;
}

double secondsOf(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

std::string logPath(const Options& options, const std::string& command, std::size_t index)
{
    return options.root + "/logs/" + command + "-" + std::to_string(index) + ".out";
}

// Starts `command` for `computer`, its output (both streams) into its log file. Returns the
// process id; throws when the process cannot be started.
pid_t start(const Options& options, const std::string& command, const Computer& computer, std::size_t index)
{
    const std::string app = options.root + "/" + computer.name;
    std::vector<std::string> args = {options.tool,  command,     "--db",        options.db,   "--user",
                                     computer.user, "--machine", computer.name, "--app-path", app};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logPath(options, command, index);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, options.tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + options.tool + ": " + std::strerror(error));
    return pid;
}

// The whole output of a run.
std::string readLog(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when the run of `command` succeeded: exit status 0 and, for a check, "loaded".
bool succeeded(const Options& options, const std::string& command, std::size_t index, int status)
{
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string output = readLog(logPath(options, command, index));
    const bool ok = exited && (command != "check" || output == "loaded\n");
    // The first few failures tell why; the count tells the rest.
    static int told = 0;
    if (!ok && ++told <= 5)
        std::fprintf(stderr, "storm_bench: %s #%zu failed (status %d): %s", command.c_str(), index, status,
                     output.c_str());
    return ok;
}

// Runs `command` for every computer, options.parallel at a time, and measures each run from
// its start to its end.
Phase runPhase(const Options& options, const std::string& command, const std::vector<Computer>& computers)
{
    Phase phase;
    const double serverBefore = cpuOfServer(options.serverPid);
    const double poolerBefore = cpuOfProcess(options.poolerPid);
    std::map<pid_t, std::pair<std::size_t, Clock::time_point>> running;
    std::size_t next = 0;
    const Clock::time_point begin = Clock::now();
    while (next < computers.size() || !running.empty()) {
        while (next < computers.size() && static_cast<int>(running.size()) < options.parallel) {
            const Clock::time_point started = Clock::now();
            running[start(options, command, computers[next], next)] = {next, started};
            ++next;
        }
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid < 0) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
        const Clock::time_point ended = Clock::now();
        const auto [index, started] = running.at(pid);
        running.erase(pid);
        phase.latenciesMs.push_back(std::chrono::duration<double, std::milli>(ended - started).count());
        phase.clientCpuSeconds += secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
        if (!succeeded(options, command, index, status)) ++phase.failed;
    }
    phase.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    phase.serverCpuSeconds = cpuOfServer(options.serverPid) - serverBefore;
    phase.poolerCpuSeconds = cpuOfProcess(options.poolerPid) - poolerBefore;
    return phase;
}

// The value below which `fraction` of the sorted `values` lie (nearest rank).
double percentile(const std::vector<double>& sorted, double fraction)
{
    const std::size_t rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

void report(const Options& options, const std::string& work, Phase& phase, double limitMs)
{
    std::sort(phase.latenciesMs.begin(), phase.latenciesMs.end());
    const double count = static_cast<double>(phase.latenciesMs.size());
    const double p99 = percentile(phase.latenciesMs, 0.99);
    std::printf("%-34s %6.0f runs %7.1f/s  p50 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (limit %.0f ms)\n", work.c_str(),
                count, count / phase.wallSeconds, percentile(phase.latenciesMs, 0.5), p99, phase.latenciesMs.back(),
                limitMs);
    std::printf("%-34s CPU: clients %.2f s (%.1f ms a run), server %.2f s (%.1f ms a run)", "", phase.clientCpuSeconds,
                1000 * phase.clientCpuSeconds / count, phase.serverCpuSeconds, 1000 * phase.serverCpuSeconds / count);
    if (options.poolerPid > 0) std::printf(", pooler %.2f s", phase.poolerCpuSeconds);
    std::printf(", in %.1f s of wall time; %d failed\n", phase.wallSeconds, phase.failed);
    const char* results = std::getenv("QZ_BENCH_RESULTS");
    if (results == nullptr || *results == '\0') return;
    std::ofstream out(results, std::ios::app);
    out << work << "\tlimit of " << limitMs << " ms\t" << p99 << "\t" << limitMs << "\tms\t<=\t1\n";
    if (!out) throw std::runtime_error(std::string("cannot append to ") + results);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseOptions(argc, argv);
        const std::vector<Computer> computers = readComputers(options.computers);
        const std::string through = options.label.empty() ? "" : " " + options.label;
        Phase syncs = runPhase(options, "sync", computers);
        report(options, "log-on sync" + through + ", p99", syncs, kSyncLimitMs);
        Phase checks = runPhase(options, "check", computers);
        report(options, "check" + through + ", p99", checks, kCheckLimitMs);
        return syncs.failed + checks.failed == 0 ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "storm_bench: %s\n", failure.what());
        return 1;
    }
}
