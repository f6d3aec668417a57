// Moving settings through the settings manager on each backend, side by side: throughput of
// one large file up and down (with `cp` of the same file for scale), a full download of
// many small files of 10 KiB, and marking, checking and clearing as many rows.
//   settings_bench [--pg URL] [--large-mib N] [--small N]
// --pg names a PostgreSQL server (any database on it); the benchmark creates a database of
// its own there and drops it at the end. Without it only SQLite runs. With both, and
// QZ_BENCH_RESULTS naming the benchmark report's rows file, the full download on PostgreSQL
// is added to it against the same on SQLite.
#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/Gbk.h"
#include "fw/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// The size of each of the many small files.
constexpr std::size_t kSmallFileBytes = 10 * 1024;

struct Options {
    std::string pgUrl;
    long largeMiB = 256;
    int smallFiles = 1000;
};

// One backend's figures; negative when not measured.
struct Figures {
    double uploadMiBs = -1;
    double downloadMiBs = -1;
    double smallUploadS = -1;
    double fullDownloadS = -1;
    double markS = -1;
    double checkS = -1;
    double clearS = -1;
};

double secondsOf(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void require(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what + " failed");
}

// Writes `mib` MiB of random bytes to `path`, one MiB at a time.
void writeLargeFile(const std::string& path, long mib)
{
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> chunk(1024 * 1024 / 8);
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < mib; ++i) {
        for (std::uint64_t& word : chunk) word = random();
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 8));
    }
    require(out.good(), "writing " + path);
}

bool sameFiles(const std::string& a, const std::string& b)
{
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    while (left && right) {
        left.read(x.data(), static_cast<std::streamsize>(x.size()));
        right.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (left.gcount() != right.gcount() || std::memcmp(x.data(), y.data(), left.gcount()) != 0) return false;
    }
    return !left && !right;
}

// Runs one statement on the server at `url`; throws on failure.
void pgAdmin(const std::string& url, const std::string& statement)
{
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, statement.c_str()) : nullptr;
    std::string error = PQresultStatus(result) == PGRES_COMMAND_OK ? "" : PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!error.empty()) throw std::runtime_error(statement + ": " + error);
}

std::string withDatabase(const std::string& url, const std::string& database)
{
    std::string base = url.substr(0, url.find('?'));
    return base.substr(0, base.rfind('/') + 1) + database;
}

CString gbk(const std::string& utf8)
{
    return Utf8ToGbkOrThrow(utf8);
}

// A scratch folder, removed with everything in it when the object goes.
class WorkFolder {
public:
    WorkFolder() : m_path(fs::temp_directory_path() / ("qz-bench." + std::to_string(getpid())))
    {
        fs::create_directories(m_path);
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A database of the benchmark's own on the server at `url`, dropped when the object goes.
class PgDatabase {
public:
    explicit PgDatabase(const std::string& url) : m_url(url), m_name("qzbench_" + std::to_string(getpid()))
    {
        pgAdmin(m_url, "CREATE DATABASE " + m_name + " ENCODING 'UTF8' TEMPLATE template0");
    }
    ~PgDatabase()
    {
        try {
            pgAdmin(m_url, "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "settings_bench: %s\n", e.what());
        }
    }
    std::string Address() const { return withDatabase(m_url, m_name); }

private:
    std::string m_url;
    std::string m_name;
};

class BackendRun {
public:
    BackendRun(const std::string& address, const std::string& folder, const Options& options)
        : m_folder(folder), m_options(options)
    {
        fs::create_directories(m_folder + "/app");
        QZSetAppPath(gbk(m_folder + "/app"));
        std::string error;
        require(CQZDBConnect::OpenCurDBConnect(address.c_str(), error), "connecting to " + address + ": " + error);
    }
    ~BackendRun() { CQZDBConnect::CloseCurDBConnect(); }

    Figures Measure(const std::string& largeFile)
    {
        Figures figures;
        double mib = static_cast<double>(m_options.largeMiB);
        figures.uploadMiBs = mib / secondsOf([&] { uploadLarge(largeFile); });
        std::string copy = m_folder + "/large.out";
        figures.downloadMiBs = mib / secondsOf([&] { downloadLarge(copy); });
        require(sameFiles(largeFile, copy), "comparing the downloaded large file");
        fs::remove(copy);
        figures.smallUploadS = secondsOf([&] { uploadSmall(); });
        figures.fullDownloadS = secondsOf([&] { require(m_manage.LoadSettings("many") == 1, "full download"); });
        figures.markS = secondsOf([&] { require(m_manage.SetLoadedFlag(1, "many") == 1, "marking"); });
        figures.checkS = secondsOf([&] { require(m_manage.SettingsIsLoaded("many") == 1, "load check"); });
        figures.clearS = secondsOf([&] { require(m_manage.SetLoadedFlag(0, "many") == 1, "clearing"); });
        return figures;
    }

private:
    void uploadLarge(const std::string& largeFile)
    {
        require(m_manage.SetSettings(gbk(largeFile), "Settings\\large\\large.bin", "", "large") == 1, "large upload");
    }

    void downloadLarge(const std::string& copy)
    {
        require(m_manage.LoadSettings("Settings\\large\\large.bin", "large", gbk(copy)) == 1, "large download");
    }

    void uploadSmall()
    {
        std::string local = m_folder + "/small.ini";
        for (int i = 0; i < m_options.smallFiles; ++i) {
            std::ofstream(local, std::ios::trunc) << std::string(kSmallFileBytes, static_cast<char>('a' + i % 26));
            std::string path =
                "Settings\\many\\group" + std::to_string(i / 100) + "\\file" + std::to_string(i) + ".ini";
            require(m_manage.SetSettings(gbk(local), gbk(path), "", "many") == 1, "small upload");
        }
    }

    std::string m_folder;
    const Options& m_options;
    CQZUserSettingsManage m_manage;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--pg")
            options.pgUrl = argv[i + 1];
        else if (name == "--large-mib")
            options.largeMiB = std::atol(argv[i + 1]);
        else if (name == "--small")
            options.smallFiles = std::atoi(argv[i + 1]);
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (argc % 2 == 0) throw std::invalid_argument(std::string("option without a value: ") + argv[argc - 1]);
    if (options.largeMiB < 1 || options.smallFiles < 1) throw std::invalid_argument("sizes must be positive");
    return options;
}

std::string cell(double value, const char* format)
{
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void row(const std::string& what, double sqlite, double postgres, const char* format)
{
    std::printf("  %-40s %12s %12s\n", what.c_str(), cell(sqlite, format).c_str(), cell(postgres, format).c_str());
}

void report(const Options& options, const Figures& sqlite, const Figures& postgres, double cpMiBs)
{
    std::string n = std::to_string(options.smallFiles);
    std::string large = std::to_string(options.largeMiB) + " MiB";
    std::printf("\n  %-40s %12s %12s\n", "", "SQLite", "PostgreSQL");
    row("upload of one " + large + " file, MiB/s", sqlite.uploadMiBs, postgres.uploadMiBs, "%.1f");
    row("download of that file, MiB/s", sqlite.downloadMiBs, postgres.downloadMiBs, "%.1f");
    row("  (cp of that file: " + cell(cpMiBs, "%.1f") + " MiB/s)", -1, -1, "");
    row("upload of " + n + " small files, s", sqlite.smallUploadS, postgres.smallUploadS, "%.2f");
    row("full download of " + n + " files, s", sqlite.fullDownloadS, postgres.fullDownloadS, "%.2f");
    row("marking " + n + " rows, s", sqlite.markS, postgres.markS, "%.2f");
    row("load check over " + n + " rows, s", sqlite.checkS, postgres.checkS, "%.3f");
    row("clearing " + n + " marks, s", sqlite.clearS, postgres.clearS, "%.2f");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  peak memory of the benchmark process: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024);
}

// `count` with a comma between each group of three digits, as the report writes numbers.
std::string grouped(long count)
{
    std::string digits = std::to_string(count);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Adds the full download on PostgreSQL against the same on SQLite to the report's rows, when
// QZ_BENCH_RESULTS names their file and both were measured.
void addReportRow(const Options& options, const Figures& sqlite, const Figures& postgres)
{
    const char* path = std::getenv("QZ_BENCH_RESULTS");
    if (path == nullptr || *path == '\0' || postgres.fullDownloadS < 0) return;
    std::ofstream rows(path, std::ios::app);
    rows << "full download of " << grouped(options.smallFiles) << " files of " << kSmallFileBytes / 1024
         << " KiB, PostgreSQL\tthe same on SQLite\t" << postgres.fullDownloadS << '\t' << sqlite.fullDownloadS
         << "\ts\t<=\t2\n";
    require(rows.good(), std::string("appending to ") + path);
}

double cpMiBs(const WorkFolder& work, const std::string& largeFile, long mib)
{
    std::string command = "cp " + largeFile + " " + work / "cp.out";
    double seconds = secondsOf([&] { require(std::system(command.c_str()) == 0, command); });
    fs::remove(work / "cp.out");
    return static_cast<double>(mib) / seconds;
}

int run(const Options& options)
{
    WorkFolder work;
    std::string largeFile = work / "large.bin";
    writeLargeFile(largeFile, options.largeMiB);
    double cp = cpMiBs(work, largeFile, options.largeMiB);
    QZSetMachineInfo("bench");
    SetMessageBoxHandler([](HWND, const CString&, const CString&, UINT) { return IDYES; });
    Figures sqlite = BackendRun("sqlite:" + work / "pdm.db", work / "sqlite", options).Measure(largeFile);
    Figures postgres;
    if (!options.pgUrl.empty()) {
        PgDatabase database(options.pgUrl);
        postgres = BackendRun(database.Address(), work / "postgres", options).Measure(largeFile);
    }
    report(options, sqlite, postgres, cp);
    addReportRow(options, sqlite, postgres);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "settings_bench: %s\n", e.what());
        return 1;
    }
}
