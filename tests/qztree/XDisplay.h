// A private X server (Xvfb) for tests of windows on a display, and the X clients that give
// such a test its input and its screenshots: xdotool types, clicks and reads window titles,
// xwd reads the screen back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels as 0xRRGGBB, row by row, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where the tools the display tests need are missing, a line naming them; empty when all are there.
std::string MissingDisplayTools();

// Starts Xvfb on a display number it picks itself (-displayfd) and points DISPLAY at it;
// stops it and puts DISPLAY back when destroyed, also when the test failed. Throws
// std::runtime_error when the server does not start.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& name() const { return m_name; }

    // Runs an X client (its path found on PATH) on the display and answers its standard
    // output; throws std::runtime_error when it fails.
    std::string client(const std::vector<std::string>& arguments) const;
    // Asks the window (its X id, as xdotool prints it) to close, as a window manager's close
    // button does: a WM_DELETE_WINDOW client message. Throws std::runtime_error when the
    // display cannot be reached.
    void askToClose(unsigned long window) const;
    // The screen as it is now, read with xwd.
    Picture screenshot(const std::string& scratchFile) const;

private:
    pid_t m_server = -1;
    std::string m_name;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// A program started in the background, ended (SIGTERM, then waited for) when destroyed.
class BackgroundProcess {
public:
    // Starts `arguments[0]` (a path) with the rest as its arguments, its output to `log`.
    BackgroundProcess(const std::vector<std::string>& arguments, const std::string& log);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // True while it runs; once it ended, its exit status in `status`.
    bool running(int& status);

private:
    pid_t m_pid = -1;
};

// Reads a PNG file (cairo's reader); throws std::runtime_error when it cannot.
Picture ReadPng(const std::string& path);
// Writes a part of a picture as a PNG file, for a person to look at.
void WritePng(const Picture& picture, int width, int height, const std::string& path);
// How many pixels of `part` differ from the screen at the same place (top left at 0, 0).
long DifferingPixels(const Picture& screen, const Picture& part);
