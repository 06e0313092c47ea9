#pragma once
// Desktop haptics: whether a tap is performed comes from the settings (a desktop has no vibration motor);
// taps are counted and logged as debug lines. Owned by the runtime; main thread.
#include "platform/services/Haptics.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class SimulatedHaptics final : public Haptics {
  public:
    explicit SimulatedHaptics(const HapticsSettings& settings) : supported(settings.supported) {}

    bool Tap() override;
    int TapCount() const { return taps; }

  private:
    bool supported;
    int taps = 0;
};

}  // namespace platform
