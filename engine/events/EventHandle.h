#pragma once
// Names one subscription of an Event; empty (false) once removed.
#include <cstdint>

namespace engine {

struct EventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
