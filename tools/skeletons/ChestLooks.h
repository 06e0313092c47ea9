#pragma once
// Grows the home chests' skeleton source from the sample chest: the sample's wooden look stays the default
// (the level chest) and a recoloured "star" skin joins it; "shake" (closed, wobbling while the chest waits
// to open) and "reset" (the lid shuts and the glow goes) join the sample's "idle" (closed), "open"
// (opening) and "opened" (open). Deterministic: the same sample gives the same text.
#include <string>
#include <string_view>

class ChestLooks {
  public:
    // Throws std::runtime_error when the sample lacks the parts the new skin and animations use.
    static std::string Grow(std::string_view sampleSource);
};
