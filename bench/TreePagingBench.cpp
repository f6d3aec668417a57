// Paging through 100,000 visible items with Page Down in a real window on a private Xvfb:
// each key goes through the control's keyboard handling and the repaint it asks for is
// painted and copied onto the X window before the next key. The time per keypress and
// repaint stands beside the 16 ms a frame has at 60 frames a second. The rows painted per
// key are counted from the control's own custom-draw notices (one CDDS_ITEMPREPAINT a
// painted row): Page Down repaints the whole window, Down or Up inside it only the two
// rows that changed.
// Without Xvfb on the PATH the benchmark says so and skips.
//   treepaging_bench [--benchmark_...]    With QZ_BENCH_RESULTS naming a file, appends the
//   report's row: work, anchor, ms per repaint, 16, ms, "<", 1.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fw/CommCtrl.h"

namespace {

constexpr int kItems = 100000;
constexpr double kFrameBudgetMs = 16.0;

long g_paintedRows = 0;
double g_pageDownMs = 0;

// A private X server for the run: started with -displayfd so that it picks a free display
// number itself; stopped (SIGTERM, then waited for) at the end.
class PrivateXvfb {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_server = fork();
        if (m_server == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        ssize_t got = m_server > 0 ? read(fds[0], number, sizeof number - 1) : -1;
        close(fds[0]);
        if (got <= 0) return false;
        setenv("DISPLAY", (":" + std::string(number, static_cast<std::size_t>(got - 1))).c_str(), 1);
        return true;
    }
    ~PrivateXvfb()
    {
        if (m_server <= 0) return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }

private:
    pid_t m_server = -1;
};

bool onPath(const char* program)
{
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The parent asks for each item's drawing and counts the rows painted.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
        auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
        if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw->dwDrawStage == CDDS_ITEMPREPAINT) ++g_paintedRows;
        return CDRF_DODEFAULT;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles every message waiting, repaints included.
void pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

struct TreeWindow {
    HWND parent;
    HWND tree;
};

TreeWindow& window()
{
    static TreeWindow made = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        const WNDCLASSA parentClass{0,       parentProcedure, 0,       0,       nullptr,
                                    nullptr, nullptr,         nullptr, nullptr, "TreePagingBench"};
        RegisterClassA(&parentClass);
        HWND parent = CreateWindowExA(0, parentClass.lpszClassName, "paging", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      400, 600, nullptr, nullptr, nullptr, nullptr);
        HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT, 0, 0,
                                    400, 600, parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        TVINSERTSTRUCTA insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        for (int i = 0; i < kItems; ++i) {
            std::string text = "Part " + std::to_string(i) + "  bearing housing";
            insert.item.pszText = text.data();
            SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
        }
        SetFocus(tree);
        SendMessageA(tree, WM_KEYDOWN, VK_HOME, 0);
        pump();
        return TreeWindow{parent, tree};
    }();
    return made;
}

// Presses the keys in turn, each time waiting until the repaint it asked for is on the
// screen. It starts at the top; at the last item Home goes back there, outside the timing.
void pressAndPaint(benchmark::State& state, const std::vector<UINT>& keys)
{
    HWND tree = window().tree;
    SendMessageA(tree, WM_KEYDOWN, VK_HOME, 0);
    pump();
    long painted = 0;
    long presses = 0;
    for (auto _ : state) {
        auto last = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0));
        if (reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) == last) {
            state.PauseTiming();
            SendMessageA(tree, WM_KEYDOWN, VK_HOME, 0);
            pump();
            state.ResumeTiming();
        }
        g_paintedRows = 0;
        PostMessageA(tree, WM_KEYDOWN, keys[static_cast<std::size_t>(presses) % keys.size()], 0);
        pump();
        painted += g_paintedRows;
        ++presses;
    }
    state.counters["rows_per_key"] = static_cast<double>(painted) / static_cast<double>(presses);
    state.counters["rows_in_view"] = static_cast<double>(SendMessageA(tree, TVM_GETVISIBLECOUNT, 0, 0));
}

void BM_PageDown(benchmark::State& state)
{
    pressAndPaint(state, {VK_NEXT});
}
// Enough pages of 32 rows (the 33 that fit, less the one kept) to go through every item.
BENCHMARK(BM_PageDown)->Iterations(kItems / 32 + 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down and Up by turns inside the window: the caret moves, nothing scrolls.
void BM_DownAndUp(benchmark::State& state)
{
    pressAndPaint(state, {VK_DOWN, VK_UP});
}
BENCHMARK(BM_DownAndUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps Page Down's time per repaint for the report's row, then prints as usual.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.benchmark_name().rfind("BM_PageDown/", 0) == 0)
                g_pageDownMs = run.GetAdjustedRealTime();  // in the run's unit: ms
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void appendReportRow()
{
    if (g_pageDownMs <= 0) return;  // Page Down was filtered out
    const char* results = std::getenv("QZ_BENCH_RESULTS");
    std::printf("Page Down over %d items: %.2f ms per repaint against a %.0f ms frame budget\n", kItems, g_pageDownMs,
                kFrameBudgetMs);
    if (results == nullptr || *results == 0) return;
    FILE* file = std::fopen(results, "a");
    if (file == nullptr) return;
    std::fprintf(file, "Tree view: Page Down repaint, %d items (Xvfb)\tframe budget at 60 Hz\t%.2f\t%.0f\tms\t<\t1\n",
                 kItems, g_pageDownMs, kFrameBudgetMs);
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!onPath("Xvfb")) {
        std::printf("treepaging_bench: skipped, Xvfb is not installed (scripts/deps.sh installs it)\n");
        return 0;
    }
    // Static, so that the server stops only after the framework closed its connection to it
    // (the thread's connection goes before static objects do); the other way round Xlib
    // would end the program over a lost connection.
    static PrivateXvfb display;
    if (!display.start()) {
        std::fprintf(stderr, "treepaging_bench: Xvfb did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    DestroyWindow(window().parent);
    appendReportRow();
    benchmark::Shutdown();
    return 0;
}
