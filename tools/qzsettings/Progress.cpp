/*
 * Draws the progress line on standard error from the callback that the file-transfer library calls
 * during a transfer. Report and ClearProgressLine share g_shown and g_drawn. The constructor
 * registers the callback only on a terminal, and the destructor unregisters it and clears the
 * line.
 */
#include "Progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "QZSaveFile.h"

namespace qzsettings {

namespace {

using Clock = std::chrono::steady_clock;

// Transfers smaller than this end before a progress line could be read.
constexpr std::uint64_t kSmallestShown = 4u << 20;
// Limits redraws to at most ten each second.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

bool g_shown = false;
Clock::time_point g_drawn;

void Report(std::uint64_t done, std::uint64_t total, void*)
{
    // 4u << 20 is 4 MiB, so smaller transfers are never drawn. It also keeps total above zero for
    // the division below.
    if (total < kSmallestShown) return;
    // A finished transfer erases its line instead of leaving it at 100%.
    if (done >= total) {
        ClearProgressLine();
        return;
    }
    const Clock::time_point now = Clock::now();
    // The first draw happens at once, and later draws are throttled.
    if (g_shown && now - g_drawn < kRedrawEvery) return;
    constexpr double kMiB = 1024.0 * 1024.0;
    // For example, done 6291456 of total 10485760 prints "6.0 of 10.0 MiB (60%)".
    std::fprintf(stderr, "\r\033[Ktransferring %.1f of %.1f MiB (%d%%)", static_cast<double>(done) / kMiB,
                 static_cast<double>(total) / kMiB, static_cast<int>(done * 100 / total));
    std::fflush(stderr);
    g_shown = true;
    g_drawn = now;
}

}  // namespace

TerminalProgress::TerminalProgress()
{
    if (isatty(STDERR_FILENO)) CQZSaveFileToDB::SetProgressCallback(Report, nullptr);
}

TerminalProgress::~TerminalProgress()
{
    CQZSaveFileToDB::SetProgressCallback(nullptr, nullptr);
    ClearProgressLine();
}

void ClearProgressLine()
{
    // When nothing is shown this writes nothing, so it can be called before every message.
    if (!g_shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    g_shown = false;
}

}  // namespace qzsettings
