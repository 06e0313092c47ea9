#pragma once
// Test double of haptics: answers each tap with the set flag and counts them.
#include "platform/services/Haptics.h"

namespace platform {

class ScriptedHaptics final : public Haptics {
  public:
    bool performs = true;
    int taps = 0;

    bool Tap() override {
        ++taps;
        return performs;
    }
};

}  // namespace platform
