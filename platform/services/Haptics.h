#pragma once
// The device's haptic tap. Owned by the runtime; main thread.
namespace platform {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // One light keyboard-tap haptic; true when the device performed it.
    virtual bool Tap() = 0;
};

}  // namespace platform
