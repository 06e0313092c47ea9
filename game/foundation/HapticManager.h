#pragma once
// Performs the haptic tap through the device's haptics service and records in Configs::IsSupportHaptic
// whether the device honoured it. Static; the app installs the service at start. Main thread only.
#include "platform/services/Haptics.h"

class HapticManager {
  public:
    // The service taps go to; null (the default) makes every tap report false. Not owned.
    static void Install(platform::Haptics* haptics) { device = haptics; }

    // One keyboard-tap haptic; stores and returns whether it was performed.
    static bool HapticFeedback();

  private:
    static inline platform::Haptics* device = nullptr;
};
