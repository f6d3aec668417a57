// What per-user access costs a user: the load check and a sync (full download and marking)
// of one user's files on a PostgreSQL server, connected as the user's own role, once on a
// database in the mode and once on the same data without it, in the same run. Prints the
// ratio of each pair against its goal (at most 1.2); with QZ_BENCH_RESULTS naming a file,
// appends one tab-separated line per pair to it.
//   access_bench --pg URL [--files N] [Google Benchmark options]
// The benchmark makes its own role and two databases on that server and drops them at the end.
// make bench runs it on the private server of the transfer benchmark (scripts/run-bench.sh).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/MessageBox.h"
#include "qzstore/PerUserAccess.h"
#include "qzstore/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGoal = 1.2;

struct Setup {
    std::string server;  // the address given, whose database is used for administration
    std::string user;    // the role and log name of the user
    std::string admins;  // the administrators' role of the database in the mode
    std::string plain;   // the two databases, as addresses for the user's role
    std::string guarded;
    fs::path folder;
    int files = 50;
};

Setup g_setup;
// The server's own database, for making and dropping the benchmark's role and databases;
// opened before the settings store is in use, so that nothing is made in it.
IQZDBBackend* g_server = nullptr;

void require(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what);
}

// Runs `statement` on `backend`; throws with the server's reason.
void execute(IQZDBBackend& backend, const std::string& statement)
{
    std::string error;
    require(backend.Execute(statement, error), statement + ": " + error);
}

// `address` for database `database`, connected as `role` when one is given.
std::string addressOf(const std::string& address, const std::string& database, const std::string& role = "")
{
    const std::size_t start = address.find("://") + 3;
    const std::size_t at = address.find('@', start);
    std::string result =
        role.empty() || at == std::string::npos ? address : address.substr(0, start) + role + address.substr(at);
    const std::size_t query = std::min(result.find('?'), result.size());
    const std::size_t slash = result.rfind('/', query);
    return result.substr(0, slash + 1) + database + result.substr(query);
}

void open(const std::string& address)
{
    std::string error;
    require(CQZDBConnect::OpenCurDBConnect(address.c_str(), error), "opening " + address + ": " + error);
}

// Stores the user's files in `database`, made by its owner, connected as the user.
void fill(const std::string& database, bool guarded)
{
    execute(*g_server, "CREATE DATABASE " + database + " ENCODING 'UTF8' TEMPLATE template0");
    open(addressOf(g_setup.server, database));
    IQZDBBackend& owner = *CQZDBConnect::GetCurDBConnect()->Backend();
    if (guarded) {
        std::string report;
        std::string error;
        require(QZTurnOnPerUserAccess(owner, g_setup.admins, report, error), "turning per-user access on: " + error);
    } else {
        execute(owner, "GRANT ALL ON ALL TABLES IN SCHEMA public TO " + g_setup.user);
    }
    open(addressOf(g_setup.server, database, g_setup.user));
    const fs::path source = g_setup.folder / "source.ini";
    std::ofstream(source) << std::string(4096, 's');
    CQZUserSettingsManage manage;
    for (int i = 0; i < g_setup.files; ++i) {
        const std::string name = "Settings\\" + g_setup.user + "\\file" + std::to_string(i) + ".ini";
        require(manage.SetSettings(source.c_str(), name.c_str(), "", g_setup.user.c_str()) == 1, "uploading " + name);
    }
}

void prepare(const std::string& server, int files)
{
    g_setup.server = server;
    g_setup.files = files;
    const std::string tag = std::to_string(getpid());
    g_setup.user = "qzbench" + tag;
    g_setup.admins = "qzbenchadmins" + tag;
    g_setup.folder = fs::temp_directory_path() / ("qz-access." + tag);
    fs::create_directories(g_setup.folder / "app");
    std::string error;
    g_server = QZOpenBackend(server, error);
    require(g_server != nullptr, "opening " + server + ": " + error);
    QZUseSettingsStore();
    QZSetAppPath((g_setup.folder.string() + "/app/").c_str());
    QZSetMachineInfo("bench-pc");
    QZLogOnUser(g_setup.user.c_str());
    SetMessageBoxHandler([](HWND, const CString&, const CString&, UINT) { return IDYES; });
    execute(*g_server, "CREATE ROLE " + g_setup.user + " LOGIN");
    fill("qzbench_plain_" + tag, false);
    fill("qzbench_guarded_" + tag, true);
    g_setup.plain = addressOf(server, "qzbench_plain_" + tag, g_setup.user);
    g_setup.guarded = addressOf(server, "qzbench_guarded_" + tag, g_setup.user);
}

void cleanUp()
{
    CQZDBConnect::CloseCurDBConnect();
    const std::string tag = std::to_string(getpid());
    for (const std::string& statement :
         {"DROP DATABASE IF EXISTS qzbench_plain_" + tag + " WITH (FORCE)",
          "DROP DATABASE IF EXISTS qzbench_guarded_" + tag + " WITH (FORCE)", "DROP ROLE IF EXISTS " + g_setup.user,
          "DROP ROLE IF EXISTS " + g_setup.admins}) {
        try {
            execute(*g_server, statement);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "access_bench: %s\n", e.what());
        }
    }
    g_server->Release();
    g_server = nullptr;
    fs::remove_all(g_setup.folder);
}

// The load check of the user, once marked (so that the answer is "loaded").
void loadCheck(benchmark::State& state, const std::string* address)
{
    open(*address);
    CQZUserSettingsManage manage;
    require(manage.LoadSettings(g_setup.user.c_str()) == 1 && manage.SetLoadedFlag(1, g_setup.user.c_str()) == 1,
            "marking");
    for (auto _ : state) require(manage.SettingsIsLoaded(g_setup.user.c_str()) == 1, "check");
}

// What sync does on a computer that does not hold the settings: check, download, mark.
void fullSync(benchmark::State& state, const std::string* address)
{
    open(*address);
    CQZUserSettingsManage manage;
    for (auto _ : state) {
        state.PauseTiming();
        require(manage.SetLoadedFlag(0, g_setup.user.c_str()) == 1, "unmarking");
        state.ResumeTiming();
        require(manage.SettingsIsLoaded(g_setup.user.c_str()) == 0, "check before sync");
        require(manage.LoadSettings(g_setup.user.c_str()) == 1, "download");
        require(manage.SetLoadedFlag(1, g_setup.user.c_str()) == 1, "mark");
    }
}

// Keeps each benchmark's time per iteration, in milliseconds, beside printing it.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) m_milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Of(const std::string& name) const { return m_milliseconds.at(name); }

private:
    std::map<std::string, double> m_milliseconds;
};

void report(const Recorder& recorder)
{
    std::ofstream results;
    if (const char* path = std::getenv("QZ_BENCH_RESULTS"); path && *path) results.open(path, std::ios::app);
    std::printf("\n%-44s %12s %12s %8s %8s\n", "work (per-user access / without)", "with ms", "without ms", "ratio",
                "goal");
    for (const char* work : {"check", "sync"}) {
        const double with = recorder.Of(std::string(work) + "/per-user");
        const double without = recorder.Of(std::string(work) + "/shared");
        const double ratio = with / without;
        std::printf("%-44s %12.3f %12.3f %8.2f %5s%.1f %s\n", work, with, without, ratio, "<=", kGoal,
                    ratio <= kGoal ? "met" : "NOT MET");
        if (results.is_open())
            results << work << " of " << g_setup.files << " files, per-user access (PostgreSQL)\tthe same without it\t"
                    << with << '\t' << without << "\tms\t<=\t" << kGoal << '\n';
    }
}

// Takes --pg URL and --files N out of the arguments, leaving Google Benchmark's.
void takeOptions(int& argc, char** argv, std::string& server, int& files)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pg") == 0 && i + 1 < argc)
            server = argv[++i];
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = std::atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    require(!server.empty(), "give --pg URL: a PostgreSQL server on which the benchmark may make roles and databases");
    require(files > 0, "--files needs a positive count");
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        std::string server;
        int files = 50;
        takeOptions(argc, argv, server, files);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        prepare(server, files);
        benchmark::RegisterBenchmark("check/shared", loadCheck, &g_setup.plain)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("check/per-user", loadCheck, &g_setup.guarded)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("sync/shared", fullSync, &g_setup.plain)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("sync/per-user", fullSync, &g_setup.guarded)->Unit(benchmark::kMillisecond);
        Recorder recorder;
        benchmark::RunSpecifiedBenchmarks(&recorder);
        benchmark::Shutdown();
        report(recorder);
        cleanUp();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "access_bench: %s\n", e.what());
        if (g_server) cleanUp();
        return 1;
    }
}
