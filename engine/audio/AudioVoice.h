#pragma once
// Opaque handle to one sound an AudioDevice is playing; a small value, passed by copy, zero is none.
// A handle outlives its sound safely: once the slot plays something else the generation no longer matches.
#include <cstdint>

namespace engine {

struct AudioVoice {
    std::uint32_t index1 = 0;  // slot + 1
    std::uint32_t generation = 0;

    bool IsNone() const { return index1 == 0; }
    friend bool operator==(const AudioVoice&, const AudioVoice&) = default;
};

}  // namespace engine
