#pragma once
// The enabled components of one kind the renderer draws: each adds itself in OnEnable and leaves in
// OnDisable, so the list never holds a disabled or destroyed one. Remove-swap keeps it dense; order is not
// kept. Main thread only.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A component's index in its RenderList. Copies start unlisted: a clone registers itself when enabled.
struct RenderSlot {
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t index = None;
    RenderSlot() = default;
    RenderSlot(const RenderSlot&) {}
    RenderSlot& operator=(const RenderSlot&) { return *this; }
};

template <typename T>
class RenderList {
  public:
    void Add(T* item, RenderSlot& slot) {
        if (slot.index != RenderSlot::None) return;
        slot.index = entries.size();
        entries.push_back({item, &slot});
        items.push_back(item);
    }
    void Remove(RenderSlot& slot) {
        const std::size_t i = slot.index;
        if (i == RenderSlot::None || i >= entries.size()) return;
        entries[i] = entries.back();
        items[i] = items.back();
        entries[i].second->index = i;
        entries.pop_back();
        items.pop_back();
        slot.index = RenderSlot::None;
    }
    // Valid until the next Add or Remove.
    const std::vector<T*>& Items() const { return items; }
    std::size_t Size() const { return items.size(); }

  private:
    std::vector<std::pair<T*, RenderSlot*>> entries;
    std::vector<T*> items;
};

}  // namespace engine
