/*
 * Drives a private X server for the tests. XDisplay starts Xvfb on a display number the server
 * picks itself, points DISPLAY at it for the object's lifetime and restores it afterwards, and
 * runs X clients as child processes whose standard output it returns. Screenshots come from xwd's
 * file and are parsed into a Picture of 0xRRGGBB pixels, the same form ReadPng gives for render's
 * PNGs, so DifferingPixels can compare them pixel by pixel. BackgroundProcess keeps the tool
 * running while clients act on it and ends it on destruction if it is still alive.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Returns the first PATH folder holding an executable `program`, or empty. With PATH "/a:/b" it
// tries "/a/prog", moves at to 3, tries "/b/prog", and stops at 5. With PATH unset it searches
// /usr/bin and /bin.
std::string onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= folders.size();) {
        std::size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(at, end - at) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}

// The pointers point into `words`, so `words` must outlive the result and stay unchanged. The
// final nullptr is what execv needs.
std::vector<char*> argvOf(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads everything from `fd` until it closes.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// The screen of an XWD file of 32-bit pixels (what Xvfb's 24-bit screen gives).
Picture parseXwd(const std::string& data)
{
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // 100 bytes cover every header field read below; field 19 ends at byte 80.
    if (data.size() < 100) throw std::runtime_error("xwd wrote no picture");
    // field(i) is the header's i-th 32-bit big-endian word.
    auto field = [&](int index) { return bigEndian(bytes + 4 * index); };
    std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // Pixels follow the header and a colour map of 12 bytes per entry; header 100 with 0 colours
    // gives start 100.
    std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (bitsPerPixel != 32 || start + static_cast<std::size_t>(bytesPerLine) * height > data.size())
        throw std::runtime_error("xwd wrote a picture of " + std::to_string(bitsPerPixel) + "-bit pixels");
    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* pixel = bytes + start + static_cast<std::size_t>(y) * bytesPerLine + 4 * x;
            // Byte order 0 stores the low byte first, so bytes B, G, R, X become 0xRRGGBB. The
            // mask drops the top byte in either order.
            std::uint32_t value = byteOrder == 0 ? (pixel[2] << 16 | pixel[1] << 8 | pixel[0]) : bigEndian(pixel);
            picture.pixels.push_back(value & 0xFFFFFFu);
        }
    }
    return picture;
}

}  // namespace

std::string MissingDisplayTools()
{
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (onPath(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    // Empty when all three are found; otherwise, e.g., "xdotool, xwd not installed …", which
    // ViewTest gives as its reason to skip.
    return missing.empty() ? "" : missing + " not installed (scripts/deps.sh installs them)";
}

XDisplay::XDisplay()
{
    int pipeFds[2];
    // Xvfb's -displayfd writes the chosen display number to this pipe's write end, inherited
    // across exec.
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for Xvfb");
    std::vector<std::string> words{
        onPath("Xvfb"), "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv = argvOf(words);
    m_server = fork();
    if (m_server == 0) {
        close(pipeFds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copy of the write end must be closed, or the read below would never see
    // end-of-file if Xvfb exits without writing.
    close(pipeFds[1]);
    // Xvfb writes its display number and a line break once it accepts clients.
    std::string number;
    char digit = 0;
    while (read(pipeFds[0], &digit, 1) == 1 && digit != '\n') number.push_back(digit);
    close(pipeFds[0]);
    // A failed fork or an empty number throws; a server that did start is terminated and reaped
    // first.
    if (m_server < 0 || number.empty()) {
        if (m_server > 0) kill(m_server, SIGTERM), waitpid(m_server, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    m_name = ":" + number;
    const char* previous = std::getenv("DISPLAY");
    m_hadPrevious = previous != nullptr;
    if (m_hadPrevious) m_previous = previous;
    // DISPLAY is set only once the server accepts clients, so every child started afterwards
    // connects to it.
    setenv("DISPLAY", m_name.c_str(), 1);
}

XDisplay::~XDisplay()
{
    if (m_hadPrevious)
        setenv("DISPLAY", m_previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

std::string XDisplay::client(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> words = arguments;
    // execv does not search PATH, so the program name is resolved here. Only standard output is
    // captured; standard error stays the test's own.
    words[0] = onPath(words[0]);
    std::vector<char*> argv = argvOf(words);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for " + arguments[0]);
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    // Reads until the client closes its standard output, normally when it exits, and then reaps
    // it.
    std::string out = readAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Any nonzero exit or death by signal throws, naming the program and its last argument.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed (" + arguments.back() + ")");
    return out;
}

// Sends WM_PROTOCOLS with WM_DELETE_WINDOW over its own connection, as a window manager's close
// button would. With no event mask, X delivers the event to the client that created the window.
void XDisplay::askToClose(unsigned long window) const
{
    ::Display* display = XOpenDisplay(m_name.c_str());
    if (display == nullptr) throw std::runtime_error("cannot reach the display " + m_name);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);  // flushes the event to the server
}

Picture XDisplay::screenshot(const std::string& scratchFile) const
{
    // Captures the whole root window into the scratch file, overwriting it on each call, then
    // parses the file's full content.
    client({"xwd", "-root", "-silent", "-out", scratchFile});
    std::ifstream file(scratchFile, std::ios::binary);
    return parseXwd(std::string(std::istreambuf_iterator<char>(file), {}));
}

// arguments[0] must be a path, since execv does not search PATH. Output and error both go to
// `log`, which is truncated.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments, const std::string& log)
{
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = argvOf(words);
    m_pid = fork();
    if (m_pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (m_pid < 0) throw std::runtime_error("cannot start " + arguments[0]);
}

BackgroundProcess::~BackgroundProcess()
{
    // running reaps a child that has already ended, so only a live one is sent SIGTERM and waited
    // for.
    int status = 0;
    if (!running(status)) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

// Checks without blocking. Once the child has ended, `status` gets its exit code, or 128 plus the
// signal, and m_pid becomes -1, so later calls return false without touching `status`.
bool BackgroundProcess::running(int& status)
{
    if (m_pid < 0) return false;
    int raw = 0;
    pid_t done = waitpid(m_pid, &raw, WNOHANG);
    if (done == 0) return true;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    m_pid = -1;
    return false;
}

Picture ReadPng(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("cannot read " + path);
    }
    // The surface is flushed before its pixel data is read directly.
    cairo_surface_flush(surface);
    Picture picture{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // The top byte is masked off so these pixels compare equal to xwd's.
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFu);
    }
    cairo_surface_destroy(surface);
    return picture;
}

void WritePng(const Picture& picture, int width, int height, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // Every pixel of the width by height area is read through at, so the picture must cover
        // that area.
        for (int x = 0; x < width; ++x) row[x] = picture.at(x, y);
    }
    // Marks the surface dirty because its data was written directly.
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

long DifferingPixels(const Picture& screen, const Picture& part)
{
    // A part larger than the screen counts all its pixels as differing; otherwise it is compared
    // with the screen's top left corner.
    if (part.width > screen.width || part.height > screen.height) return static_cast<long>(part.pixels.size());
    long differing = 0;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) differing += screen.at(x, y) != part.at(x, y);
    return differing;
}
