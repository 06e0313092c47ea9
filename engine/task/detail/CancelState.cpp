/*
 * Keeps cancellation callbacks in registration order until Cancel runs them or Dispose drops them.
 */
#include "engine/task/detail/CancelState.h"

#include <algorithm>

#include "engine/task/detail/ExceptionLog.h"

namespace engine::detail {

void CancelState::Cancel() {
    if (disposed || canceled.load(std::memory_order_relaxed)) return;
    // Set before any callback runs, so a callback that calls Cancel again returns at once.
    canceled.store(true, std::memory_order_release);
    // Pop one at a time: a callback may unregister, register or cancel others while we run.
    while (!callbacks.empty()) {
        // Moved out and erased before the call, so a Remove made from inside it cannot destroy the
        // function that is running.
        std::function<void()> fn = std::move(callbacks.front().fn);
        callbacks.erase(callbacks.begin());
        try {
            fn();
        } catch (...) {
            LogException(std::current_exception());
        }
    }
    links.clear();
}

void CancelState::Dispose() {
    disposed = true;
    callbacks.clear();
    links.clear();
}

std::uint64_t CancelState::Add(std::function<void()> callback) {
    // Ids are not reused, so removing one whose callback already ran finds nothing.
    const std::uint64_t id = nextId++;
    callbacks.push_back({id, std::move(callback)});
    return id;
}

void CancelState::Remove(std::uint64_t id) {
    auto it =
        std::find_if(callbacks.begin(), callbacks.end(), [id](const Callback& c) { return c.id == id; });
    if (it != callbacks.end()) callbacks.erase(it);
}

}  // namespace engine::detail
