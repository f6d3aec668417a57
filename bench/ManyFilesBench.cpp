// Many small files through the settings manager on a SQLite file, each figure beside the
// work a person would do instead, measured in the same run:
//   - the full download of N files against writing the same files durably one by one
//     (write, fsync, rename each);
//   - the same full download right after another program wrote D MiB to the same file system
//     without flushing them, against the download with no such data: a download waits for
//     its own files only;
//   - marking the N rows against N read-and-update autocommits on the same database file;
//   - emptying a user settings folder of M files (the full download of a user without rows)
//     against `rm -rf` of the same tree.
//   many_bench [--files N] [--size BYTES] [--empty M] [--dirty-mib D] [--rounds R] [--folder DIR]
//              [--only WORK]
// WORK is download, beside-dirty, mark or empty (for profiling one of them). Each figure is the median of R
// rounds. When QZ_BENCH_RESULTS names a file, one tab-separated line per pair is appended
// to it.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/Gbk.h"
#include "fw/MessageBox.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Options {
    int files = 1000;
    long size = 10 * 1024;
    int emptyFiles = 100000;
    long dirtyMib = 1024;
    int rounds = 3;
    std::string folder;
    std::string only;
};

// One measured pair: the project's seconds against the anchor's.
struct Pair {
    std::string work;
    std::string anchor;
    double project = 0;
    double anchorSeconds = 0;
    const char* goalOp = "<=";
    double goal = 1;
};

void require(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what + " failed");
}

double secondsOf(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

CString gbk(const std::string& utf8)
{
    return Utf8ToGbkOrThrow(utf8);
}

// The content of small file `i`: `size` bytes that differ from file to file.
std::string contentOf(int i, long size)
{
    std::string text(static_cast<std::size_t>(size), '\0');
    for (std::size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>('a' + (k * 7 + i) % 26);
    return text;
}

// The place of small file `i` below a user settings folder: ten files to a subfolder, as
// settings files sit in the folders of the programs they belong to.
std::string relativeOf(int i)
{
    return "group" + std::to_string(i / 10) + "/file" + std::to_string(i) + ".ini";
}

void writeWhole(int fd, const std::string& data)
{
    for (std::size_t done = 0; done < data.size();) {
        ssize_t written = write(fd, data.data() + done, data.size() - done);
        require(written > 0, "write");
        done += static_cast<std::size_t>(written);
    }
}

// The anchor of the full download: each file written to a temporary name beside it, flushed
// to the disk and renamed over it, one after another.
void writeDurablyOneByOne(const std::string& folder, int files, long size)
{
    for (int i = 0; i < files; ++i) {
        std::string path = folder + "/" + relativeOf(i);
        std::string temp = path + ".tmp";
        fs::create_directories(fs::path(path).parent_path());
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        require(fd >= 0, "open " + temp);
        writeWhole(fd, contentOf(i, size));
        require(fsync(fd) == 0 && close(fd) == 0, "fsync " + temp);
        require(rename(temp.c_str(), path.c_str()) == 0, "rename " + temp);
    }
}

// Another program's data: `mib` MiB written to `path` and left for the kernel to flush
// whenever it likes. The file goes with the object, and its pages with it, so that the
// machine is left as it was.
class UnflushedData {
public:
    UnflushedData(const std::string& path, long mib) : m_path(path)
    {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        require(fd >= 0, "creating " + path);
        const std::string block(1 << 20, 'x');
        for (long i = 0; i < mib; ++i) writeWhole(fd, block);
        require(close(fd) == 0, "writing " + path);
    }
    ~UnflushedData() { unlink(m_path.c_str()); }
    UnflushedData(const UnflushedData&) = delete;
    UnflushedData& operator=(const UnflushedData&) = delete;

private:
    std::string m_path;
};

// A SQLite statement, finalized when the object goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        require(sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK, std::string("compiling ") + sql);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// The anchor of marking: for each of the user's rows, its list is read and the entry appended
// in an UPDATE of its own, each statement committing by itself, with compiled statements
// reused from row to row.
void markByAutocommits(const std::string& database, const std::string& logName, const std::string& entry)
{
    sqlite3* db = nullptr;
    require(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "opening " + database);
    sqlite3_busy_timeout(db, 10000);
    {
        Statement ids(db, "SELECT ID FROM UserSettings WHERE UserLogName=?");
        Statement read(db, "SELECT UpdateComputer FROM UserSettings WHERE ID=?");
        Statement update(db, "UPDATE UserSettings SET UpdateComputer=? WHERE ID=?");
        sqlite3_bind_text(ids.get(), 1, logName.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<sqlite3_int64> rows;
        while (sqlite3_step(ids.get()) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(ids.get(), 0));
        for (sqlite3_int64 id : rows) {
            sqlite3_bind_int64(read.get(), 1, id);
            require(sqlite3_step(read.get()) == SQLITE_ROW, "reading a list");
            const unsigned char* text = sqlite3_column_text(read.get(), 0);
            std::string list = text ? reinterpret_cast<const char*>(text) : "";
            sqlite3_reset(read.get());
            list += entry;
            sqlite3_bind_text(update.get(), 1, list.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.get(), 2, id);
            require(sqlite3_step(update.get()) == SQLITE_DONE, "updating a list");
            sqlite3_reset(update.get());
        }
    }
    sqlite3_close(db);
}

// A tree of `files` empty files, a thousand to a folder.
void makeTree(const std::string& root, int files)
{
    for (int i = 0; i < files; ++i) {
        std::string folder = root + "/d" + std::to_string(i / 1000);
        if (i % 1000 == 0) fs::create_directories(folder);
        std::string path = folder + "/settings" + std::to_string(i) + ".ini";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        require(fd >= 0 && close(fd) == 0, "creating " + path);
    }
}

// Runs `rm -rf path` as its own process.
void removeWithRm(const std::string& path)
{
    const char* argv[] = {"rm", "-rf", path.c_str(), nullptr};
    pid_t pid = 0;
    require(posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char**>(argv), environ) == 0, "starting rm");
    int status = 0;
    require(waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0, "rm -rf " + path);
}

class Bench {
public:
    explicit Bench(const Options& options) : m_options(options), m_root(options.folder)
    {
        fs::create_directories(m_root + "/app/Settings");
        m_database = m_root + "/pdm.db";
        QZSetAppPath(gbk(m_root + "/app"));
        QZSetMachineInfo("bench-pc");
        SetMessageBoxHandler([](HWND, const CString&, const CString&, UINT) { return IDYES; });
        std::string error;
        require(CQZDBConnect::OpenCurDBConnect(("sqlite:" + m_database).c_str(), error),
                "opening the database " + error);
    }
    ~Bench() { CQZDBConnect::CloseCurDBConnect(); }

    std::vector<Pair> Run()
    {
        std::vector<Pair> pairs;
        bool all = m_options.only.empty();
        if (all || m_options.only == "download" || m_options.only == "beside-dirty" || m_options.only == "mark")
            uploadSmallFiles();
        if (all || m_options.only == "download") pairs.push_back(fullDownload());
        if (all || m_options.only == "beside-dirty") pairs.push_back(downloadBesideUnflushedData());
        if (all || m_options.only == "mark") pairs.push_back(marking());
        if (all || m_options.only == "empty") pairs.push_back(emptying());
        return pairs;
    }

private:
    std::string userFolder(const std::string& logName) const { return m_root + "/app/Settings/" + logName; }

    void uploadSmallFiles()
    {
        std::string local = m_root + "/upload.ini";
        for (int i = 0; i < m_options.files; ++i) {
            std::ofstream(local, std::ios::binary | std::ios::trunc) << contentOf(i, m_options.size);
            std::string stored = "Settings\\many\\" + relativeOf(i);
            std::replace(stored.begin(), stored.end(), '/', '\\');
            require(m_manage.SetSettings(gbk(local), gbk(stored), "", "many") == 1, "uploading " + stored);
        }
        fs::remove(local);
    }

    // Each round replaces a folder that holds the files already, as a download at log-on does.
    Pair fullDownload()
    {
        std::string anchorFolder = m_root + "/anchor";
        require(m_manage.LoadSettings(CString("many")) == 1, "full download");
        writeDurablyOneByOne(anchorFolder, m_options.files, m_options.size);
        std::vector<double> project, anchor;
        for (int round = 0; round < m_options.rounds; ++round) {
            anchor.push_back(secondsOf([&] { writeDurablyOneByOne(anchorFolder, m_options.files, m_options.size); }));
            project.push_back(
                secondsOf([&] { require(m_manage.LoadSettings(CString("many")) == 1, "full download"); }));
        }
        for (int i = 0; i < m_options.files; ++i) {
            std::ifstream in(userFolder("many") + "/" + relativeOf(i), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            require(text == contentOf(i, m_options.size), "comparing downloaded file " + relativeOf(i));
        }
        fs::remove_all(anchorFolder);
        std::string n = std::to_string(m_options.files);
        return {"full download of " + n + " files of " + std::to_string(m_options.size / 1024) + " KiB (SQLite)",
                "the same files written durably one by one (write, fsync, rename)",
                median(project),
                median(anchor),
                "<=",
                1.25};
    }

    // Each round downloads once on a file system with nothing left to flush and once right
    // after another program wrote its data there, which is deleted again afterwards.
    Pair downloadBesideUnflushedData()
    {
        std::string other = m_root + "/other-program.bin";
        require(m_manage.LoadSettings(CString("many")) == 1, "full download");
        std::vector<double> project, anchor;
        for (int round = 0; round < m_options.rounds; ++round) {
            sync();
            anchor.push_back(secondsOf([&] { require(m_manage.LoadSettings(CString("many")) == 1, "full download"); }));
            {
                UnflushedData data(other, m_options.dirtyMib);
                project.push_back(
                    secondsOf([&] { require(m_manage.LoadSettings(CString("many")) == 1, "full download"); }));
            }
            sync();
        }
        std::string n = std::to_string(m_options.files);
        return {"full download of " + n + " files beside " + std::to_string(m_options.dirtyMib) +
                    " MiB of another program's unflushed data (SQLite)",
                "the same download with no unflushed data",
                median(project),
                median(anchor),
                "<=",
                1.5};
    }

    // Each round marks every row for a computer that has no mark yet and clears the marks
    // again afterwards, outside the measured time.
    Pair marking()
    {
        if (!fs::exists(userFolder("many"))) require(m_manage.LoadSettings(CString("many")) == 1, "full download");
        std::vector<double> project, anchor;
        for (int round = 0; round < m_options.rounds; ++round) {
            anchor.push_back(secondsOf([&] { markByAutocommits(m_database, "many", "anchor-pc;"); }));
            project.push_back(secondsOf([&] { require(m_manage.SetLoadedFlag(1, "many") == 1, "marking"); }));
            require(m_manage.SettingsIsLoaded("many") == 1, "load check after marking");
            require(m_manage.SetLoadedFlag(0, "many") == 1, "clearing");
            QZSetMachineInfo("anchor-pc");
            require(m_manage.SetLoadedFlag(0, "many") == 1, "clearing the anchor's marks");
            QZSetMachineInfo("bench-pc");
        }
        std::string n = std::to_string(m_options.files);
        return {"marking " + n + " rows (SQLite)",
                n + " read-and-update autocommits on the same file",
                median(project),
                median(anchor),
                "<=",
                1};
    }

    Pair emptying()
    {
        std::string folder = userFolder("nobody");
        std::string anchorTree = m_root + "/rm-tree";
        std::vector<double> project, anchor;
        for (int round = 0; round < m_options.rounds; ++round) {
            makeTree(anchorTree, m_options.emptyFiles);
            makeTree(folder, m_options.emptyFiles);
            sync();
            anchor.push_back(secondsOf([&] { removeWithRm(anchorTree); }));
            project.push_back(secondsOf([&] { require(m_manage.LoadSettings(CString("nobody")) == 1, "emptying"); }));
            require(!fs::exists(folder), "the emptied folder is gone");
        }
        return {"emptying a user settings folder of " + std::to_string(m_options.emptyFiles) + " files",
                "rm -rf of the same tree",
                median(project),
                median(anchor),
                "<=",
                1.5};
    }

    const Options& m_options;
    std::string m_root;
    std::string m_database;
    CQZUserSettingsManage m_manage;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        std::string value = argv[i + 1];
        if (name == "--files")
            options.files = std::atoi(value.c_str());
        else if (name == "--size")
            options.size = std::atol(value.c_str());
        else if (name == "--empty")
            options.emptyFiles = std::atoi(value.c_str());
        else if (name == "--dirty-mib")
            options.dirtyMib = std::atol(value.c_str());
        else if (name == "--rounds")
            options.rounds = std::atoi(value.c_str());
        else if (name == "--folder")
            options.folder = value;
        else if (name == "--only")
            options.only = value;
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (argc % 2 == 0) throw std::invalid_argument(std::string("option without a value: ") + argv[argc - 1]);
    if (options.files < 1 || options.size < 0 || options.emptyFiles < 1 || options.dirtyMib < 1 || options.rounds < 1)
        throw std::invalid_argument("counts must be positive");
    return options;
}

void report(const std::vector<Pair>& pairs)
{
    std::printf("%-58s %10s %10s %8s %8s\n", "work (anchor below it)", "project s", "anchor s", "ratio", "goal");
    for (const Pair& pair : pairs) {
        double ratio = pair.project / pair.anchorSeconds;
        bool met = ratio <= pair.goal;
        std::printf("%-58s %10.3f %10.3f %8.2f %5s%.2f %s\n", pair.work.c_str(), pair.project, pair.anchorSeconds,
                    ratio, pair.goalOp, pair.goal, met ? "met" : "NOT MET");
        std::printf("  %s\n", pair.anchor.c_str());
    }
    const char* results = std::getenv("QZ_BENCH_RESULTS");
    if (results == nullptr || *results == '\0') return;
    std::ofstream out(results, std::ios::app);
    for (const Pair& pair : pairs)
        out << pair.work << '\t' << pair.anchor << '\t' << pair.project << '\t' << pair.anchorSeconds << "\ts\t"
            << pair.goalOp << '\t' << pair.goal << '\n';
    require(out.good(), std::string("appending to ") + results);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parse(argc, argv);
        bool ownFolder = options.folder.empty();
        if (ownFolder) options.folder = fs::temp_directory_path() / ("qz-many." + std::to_string(getpid()));
        std::vector<Pair> pairs;
        {
            Bench bench(options);
            pairs = bench.Run();
        }
        if (ownFolder) fs::remove_all(options.folder);
        report(pairs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "many_bench: %s\n", e.what());
        return 1;
    }
}
