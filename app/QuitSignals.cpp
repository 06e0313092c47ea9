#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "written from a signal handler");

extern "C" void OnQuitSignal(int) {
    quitSignalled.store(true);
    // Only async-signal-safe calls here: the next signal of either kind takes the default action.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

void InstallQuitSignals() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool IsQuitSignalled() {
    return quitSignalled.load();
}

}  // namespace app
