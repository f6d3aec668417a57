#include "qzsave/SignalCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// How many downloads of one process are watched at once.
constexpr int kSlots = 64;

enum SlotState { kFree, kFilling, kWatched };

// The handler may run at any moment on any thread: it reads only slots marked watched, and
// a slot's path is written before it is marked so.
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot g_slots[kSlots];

void RemoveWatched(int signal)
{
    for (Slot& slot : g_slots)
        if (slot.state.load() == kWatched) unlink(slot.path);
    // Both signals stay blocked while the handler runs, so a second one cannot end the
    // process half-way through the removals; the default action comes back, and the signal
    // raised again ends the process as soon as the handler returns.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Installs the handler for `signal` when its disposition is still the default. The handler
// is not reset on entry (no SA_RESETHAND): a reset on entry makes a second signal that comes
// before the handler runs end the process at once, leaving every watched file behind.
void InstallIfDefault(int signal)
{
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action = {};
    action.sa_handler = RemoveWatched;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaction(signal, &action, nullptr);
}

}  // namespace

int WatchTemporary(const std::string& path)
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        InstallIfDefault(SIGTERM);
        InstallIfDefault(SIGINT);
    });
    if (path.size() >= PATH_MAX) return -1;
    for (int ticket = 0; ticket < kSlots; ++ticket) {
        int expected = kFree;
        if (!g_slots[ticket].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_slots[ticket].path, path.c_str(), path.size() + 1);
        g_slots[ticket].state.store(kWatched);
        return ticket;
    }
    return -1;
}

void UnwatchTemporary(int ticket)
{
    if (ticket >= 0 && ticket < kSlots) g_slots[ticket].state.store(kFree);
}

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, &m_previous);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}
