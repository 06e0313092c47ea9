#pragma once
// The race's avatars: a round face of one of sixteen colours carrying the name's initial. The keys are
// "1" to "16" as the race stores them; any other key takes the first. Static.
#include <string>

#include "engine/math/Color.h"

class LevelRaceAvatars {
  public:
    static constexpr int Count = 16;
    static engine::Color ColourOf(const std::string& key);
    static engine::Color PlayerColour() { return {1.0f, 0.55f, 0.15f}; }
};
