#pragma once
// Performs the haptic tap through the device's haptics service and records in Configs::IsSupportHaptic
// whether the device honoured it. Static; main thread only.
class HapticManager {
  public:
    // One keyboard-tap haptic; stores and returns whether it was performed. Without the phone's services
    // (a test, a tool) nothing can tap and the answer is false.
    static bool HapticFeedback();
};
