#pragma once
// A multicast event. Subscribers add in OnEnable and remove in OnDisable, keeping the handle as a member.
// Adding or removing during Invoke is safe: an added handler runs from the next Invoke on, a removed one
// no longer runs. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/events/EventHandle.h"

namespace engine {

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] EventHandle Add(Handler handler) {
        EventHandle handle{nextId++};
        handlers.push_back({handle.id, std::move(handler)});
        return handle;
    }

    // Removing an empty or unknown handle does nothing.
    void Remove(EventHandle& handle) {
        if (!handle) return;
        for (auto& entry : handlers)
            if (entry.id == handle.id) entry.removed = true;
        handle = {};
        if (depth == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth;
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers[i].removed) continue;
            // Copy: the handler may add handlers, which can reallocate the vector.
            Handler h = handlers[i].fn;
            h(args...);
        }
        if (--depth == 0) Compact();
    }

    void Clear() {
        for (auto& entry : handlers) entry.removed = true;
        if (depth == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& entry : handlers) n += entry.removed ? 0 : 1;
        return n;
    }

  private:
    struct Entry {
        std::uint64_t id;
        Handler fn;
        bool removed = false;
    };
    void Compact() {
        std::erase_if(handlers, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> handlers;
    std::uint64_t nextId = 1;
    int depth = 0;
};

}  // namespace engine
