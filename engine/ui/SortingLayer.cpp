/*
 * Translates between layer names and their drawing order by position in one fixed table.
 */
#include "engine/ui/SortingLayer.h"

#include <array>

namespace engine {

namespace {
// The order here defines the values Find returns.
const std::array<std::string, SortingLayer::Count> names{"Default", "UI", "PopUp", "Vfx"};
}

int SortingLayer::Find(std::string_view name) {
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// The fallback keeps the returned reference valid.
const std::string& SortingLayer::NameOf(int value) {
    return names[value >= 0 && value < Count ? static_cast<std::size_t>(value) : 0];
}

}  // namespace engine
