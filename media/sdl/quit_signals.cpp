// The flag is global because a signal handler can reach nothing else; the handler only
// stores into it (a lock-free atomic), which is async-signal-safe.
#include "media/sdl/quit_signals.h"

#include <signal.h>

#include <atomic>

namespace zensora {
namespace {

std::atomic<bool> quitSignalled{false};
std::atomic<bool> caught{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int /*signal*/) {
    quitSignalled.store(true);
}

void Catch(int signal, bool evenIfIgnored) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0)
        return;
    if (current.sa_handler == SIG_IGN && !evenIfIgnored)
        return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchQuitSignals() {
    if (caught.exchange(true))
        return;
    Catch(SIGINT, true);
    Catch(SIGTERM, true);
    Catch(SIGHUP, false);
}

bool QuitSignalArrived() {
    return quitSignalled.load();
}

}  // namespace zensora
