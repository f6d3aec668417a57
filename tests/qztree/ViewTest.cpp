// qztree view on a real display: a private Xvfb, the tool's window, a real X client
// (xdotool) pressing keys and clicking at items, and the screen read back (xwd) and held
// against render's picture of the same tree in the same state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "qztree/ToolRun.h"
#include "qztree/XDisplay.h"

namespace {

// Two top items; every row's text starts with its code.
//   100 (blue, bold): 100-1: 100-1-1; 100-2 (red): 100-2-1 (bold), 100-2-2 (red)
//   200: 200-1
const std::string kStructure = kStructureHeader +
                               ",1,100,减速器总成,#1F4E9C,1\n"
                               "100,1,100-1,箱体部件,,0\n"
                               "100,2,100-2,输入轴部件,#C00000,\n"
                               "100-1,1,100-1-1,下箱体,,\n"
                               "100-2,1,100-2-1,输入轴,,1\n"
                               "100-2,2,100-2-2,小齿轮,#C00000,\n"
                               ",2,200,备件,,\n"
                               "200,1,200-1,密封圈,,\n";

// How long the window may take to show a state before the test gives up on it; the test
// looks again and again until then, and passes as soon as the state shows.
constexpr std::chrono::seconds kPatience{20};

class ViewTest : public QzTreeToolTest {
protected:
    void SetUp() override
    {
        std::string missing = MissingDisplayTools();
        if (!missing.empty()) GTEST_SKIP() << missing;
        structure = write("structure.csv", kStructure);
        const char* bin = std::getenv("QZ_TEST_BIN_DIR");
        tool = std::string(bin != nullptr ? bin : ".") + "/qztree";
        screens = std::string(bin != nullptr ? bin : ".") + "/../view-screens";
        std::system(("mkdir -p '" + screens + "'").c_str());
    }

    // render's picture of the structure with these options.
    Picture rendered(std::vector<std::string> options)
    {
        std::vector<std::string> arguments{"render", structure, "--out", dir / "expected.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ToolRun run = this->run(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadPng(dir / "expected.png");
    }

    // Waits until the top left of the screen shows `expected`; keeps the last screenshot
    // as `step`.png for a person to look at.
    void expectScreen(const XDisplay& display, const Picture& expected, const std::string& step)
    {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        long differing = 0;
        Picture screen;
        do {
            screen = display.screenshot(dir / "screen.xwd");
            differing = DifferingPixels(screen, expected);
            if (differing != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (differing != 0 && std::chrono::steady_clock::now() < deadline);
        WritePng(screen, 640, 480, screens + "/" + step + ".png");
        WritePng(expected, expected.width, expected.height, screens + "/" + step + "-render.png");
        EXPECT_EQ(differing, 0) << step << ": the screen differs from render's picture; see " << screens;
    }

    // Waits until the window's title is `title` (UTF-8).
    void expectTitle(const XDisplay& display, const std::string& title)
    {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::string shown;
        do {
            shown = display.client({"xdotool", "search", "--sync", "--name", "qztree", "getwindowname"});
            if (!shown.empty() && shown.back() == '\n') shown.pop_back();
            if (shown != title) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (shown != title && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(shown, title);
    }

    // The middle of the label of the item on `row` (from the top) at `level`.
    std::vector<std::string> at(int row, int level) const
    {
        return {"mousemove", std::to_string((level + 1) * 19 + 14), std::to_string(row * rowHeight + rowHeight / 2)};
    }

    std::string structure;
    std::string tool;
    std::string screens;
    int rowHeight = 0;
};

TEST_F(ViewTest, KeysAndClicksExpandAndSelectAsRenderPaintsTheSameState)
{
    Picture topOnly = rendered({"--depth", "1"});
    rowHeight = topOnly.height / 2;
    XDisplay display;
    BackgroundProcess view({tool, "view", structure, "--depth", "1"}, screens + "/view.log");
    expectTitle(display, "qztree - " + structure);
    expectScreen(display, topOnly, "1-opened");

    // Home selects 100; numpad * expands all under it; End goes to 200, Right expands it.
    display.client({"xdotool", "key", "--delay", "50", "Home", "KP_Multiply", "End", "Right"});
    expectTitle(display, "200  备件 - qztree");
    expectScreen(display, rendered({"--select", "200"}), "2-keys");

    // A click on 100-2 (the fourth row) selects it.
    std::vector<std::string> click = at(3, 1);
    click.insert(click.begin(), "xdotool");
    click.insert(click.end(), {"click", "1"});
    display.client(click);
    expectTitle(display, "100-2  输入轴部件 - qztree");
    expectScreen(display, rendered({"--select", "100-2"}), "3-click");

    // Typing the first letters of a code finds its item.
    display.client({"xdotool", "type", "--delay", "50", "200-1"});
    expectTitle(display, "200-1  密封圈 - qztree");
    expectScreen(display, rendered({"--select", "200-1"}), "4-typed");

    // Left goes up to 200, Left again collapses it; then a double click on 100 selects it
    // (the first click) and collapses it (the second).
    display.client({"xdotool", "key", "--delay", "50", "Left", "Left"});
    expectTitle(display, "200  备件 - qztree");
    std::vector<std::string> twice = at(0, 0);
    twice.insert(twice.begin(), "xdotool");
    twice.insert(twice.end(), {"click", "--repeat", "2", "--delay", "80", "1"});
    display.client(twice);
    expectTitle(display, "100  减速器总成 - qztree");
    expectScreen(display, rendered({"--depth", "1", "--select", "100"}), "5-double-click");
    int status = 0;
    EXPECT_TRUE(view.running(status)) << "the window closed by itself, status " << status;
}

// The shift (1 or more pixels) by which `after` shows the rows of `before` moved left, over
// the top `height` rows of pixels and `width` columns; 0 when no shift matches.
int shiftLeft(const Picture& before, const Picture& after, int width, int height)
{
    for (int shift = 1; shift < width; ++shift) {
        bool same = true;
        for (int y = 0; y < height && same; ++y) {
            for (int x = 0; x + shift < width && same; ++x) same = after.at(x, y) == before.at(x + shift, y);
        }
        if (same) return shift;
    }
    return 0;
}

TEST_F(ViewTest, AThumbPulledBeyondTheWindowScrollsTheRowsAcross)
{
    XDisplay display;
    BackgroundProcess view({tool, "view", structure}, screens + "/across.log");
    expectTitle(display, "qztree - " + structure);
    std::string id = display.client({"xdotool", "search", "--sync", "--name", "qztree"});
    id = id.substr(0, id.find('\n'));
    // Narrower than its rows, the window shows the horizontal bar along its bottom.
    const int width = 120, height = 300, bar = height - 8;
    display.client({"xdotool", "windowsize", id, std::to_string(width), std::to_string(height)});
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    Picture before;
    do {
        before = display.screenshot(dir / "screen.xwd");
    } while (before.at(2, bar) == 0xFFFFFFu && std::chrono::steady_clock::now() < deadline);
    WritePng(before, width, height, screens + "/across-1-narrow.png");
    ASSERT_EQ(before.at(2, bar), 0xC0C0C0u) << "no thumb at the left of a horizontal scroll bar; see " << screens;

    // The thumb, pressed at its left end and pulled far right of the window: the window keeps
    // the mouse, so the rows follow to their right end.
    display.client({"xdotool", "mousemove", "2", std::to_string(bar), "mousedown", "1", "mousemove", "--sync", "300",
                    std::to_string(bar), "mousemove", "--sync", "600", std::to_string(bar), "mouseup", "1"});
    const int rows = 8 * 18;
    int shift = 0;
    Picture after;
    deadline = std::chrono::steady_clock::now() + kPatience;
    do {
        after = display.screenshot(dir / "screen.xwd");
        shift = shiftLeft(before, after, width, rows);
    } while (shift == 0 && std::chrono::steady_clock::now() < deadline);
    WritePng(after, width, height, screens + "/across-2-pulled.png");
    EXPECT_GT(shift, 0) << "the rows did not move left; see " << screens;
    const std::uint32_t thumb = 0xC0C0C0u, track = 0xF0F0F0u;
    EXPECT_EQ(after.at(width - 3, bar), thumb) << "the thumb is not at the bar's right end";
    EXPECT_EQ(after.at(2, bar), track);
}

TEST_F(ViewTest, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    // The window manager's close button sends WM_DELETE_WINDOW; xdotool windowclose destroys
    // the X window outright.
    for (bool destroyOutright : {false, true}) {
        XDisplay display;
        BackgroundProcess view({tool, "view", structure}, screens + "/close.log");
        expectTitle(display, "qztree - " + structure);
        std::string id = display.client({"xdotool", "search", "--sync", "--name", "qztree"});
        if (destroyOutright)
            display.client({"xdotool", "windowclose", id.substr(0, id.find('\n'))});
        else
            display.askToClose(std::stoul(id));
        int status = -1;
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (view.running(status) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(status, 0) << (destroyOutright ? "windowclose" : "WM_DELETE_WINDOW");
    }
}

// A variable of the environment set (or unset) for the test's time.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : m_name(name)
    {
        const char* before = std::getenv(name);
        m_had = before != nullptr;
        if (m_had) m_before = before;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            setenv(m_name, m_before.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_before;
    bool m_had = false;
};

TEST_F(QzTreeToolTest, ViewWithoutADisplaySaysSoAndPointsToRender)
{
    std::string structure = write("structure.csv", kStructure);
    for (const char* display : {static_cast<const char*>(nullptr), ":987654"}) {
        EnvironmentVariable variable("DISPLAY", display);
        ToolRun run = this->run({"view", structure});
        EXPECT_EQ(run.status, 2) << (display != nullptr ? display : "no DISPLAY");
        EXPECT_NE(run.err.find("view needs a display"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("qztree render"), std::string::npos) << run.err;
    }
}

}  // namespace
