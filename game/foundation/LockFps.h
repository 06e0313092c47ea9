#pragma once
// Sorts the device into a low, medium or high tier by memory and graphics capability, sets the picture
// quality of the tier and asks for 61 frames a second. On an object of the loading scene kept across scene
// loads; it acts once, when it starts.
#include "engine/scene/Component.h"

enum class DevicePerformance { Low = 0, Medium = 1, High = 2 };

class LockFps : public engine::Component {
  public:
    static constexpr int lowMemoryMb = 3072;   // at most this is low
    static constexpr int highMemoryMb = 4096;  // above this is high
    static constexpr int lowShaderLevel = 36;  // below this is low
    static constexpr int targetFrameRate = 61;

    // The tier of the platform's device, without applying anything.
    static DevicePerformance GetDevicePerformance();
    static DevicePerformance TierOf(int systemMemoryMb, int shaderLevel);
    static void SetLowDevice();
    static void SetMediumDevice();
    static void SetHighDevice();

  protected:
    void Awake() override;
    void Start() override;
};
