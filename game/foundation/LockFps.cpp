/*
 * Grades the device once in Start and applies the matching render settings, which are global.
 * TierOf holds the thresholds and GetDevicePerformance feeds it the platform's figures. The result
 * also goes into Configs::IsLowDevice for other code to read.
 */
#include "game/foundation/LockFps.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/Configs.h"
#include "platform/services/Services.h"

DevicePerformance LockFps::TierOf(int systemMemoryMb, int shaderLevel) {
    // Either shortfall is enough: 8192 MB with shader level 35 is low. With level 36 or more, 3072
    // MB is low, 4096 medium and 4097 high.
    if (systemMemoryMb <= lowMemoryMb || shaderLevel < lowShaderLevel) return DevicePerformance::Low;
    if (systemMemoryMb > highMemoryMb) return DevicePerformance::High;
    return DevicePerformance::Medium;
}

DevicePerformance LockFps::GetDevicePerformance() {
    platform::Services* services = platform::Services::Current();
    // An unknown device gets the cheapest settings.
    if (!services) return DevicePerformance::Low;
    const platform::DeviceInfo& device = services->GetDeviceInfo();
    return TierOf(device.SystemMemoryMb(), device.GraphicsShaderLevel());
}

// Multisampling follows the tier too: 2x costs a software renderer more than the whole low-tier frame.
void LockFps::SetLowDevice() {
    // No shadows and a single sample per pixel, which means no multisampling.
    engine::RenderSettings::renderScale = 0.75f;
    engine::RenderSettings::shadowDistance = 0;
    engine::RenderSettings::msaaSamples = 1;
}

void LockFps::SetMediumDevice() {
    engine::RenderSettings::renderScale = 0.8f;
    engine::RenderSettings::shadowDistance = 25;
    engine::RenderSettings::msaaSamples = 2;
}

void LockFps::SetHighDevice() {
    // Render scale and shadow distance keep whatever values they have, so calling this after
    // SetLowDevice would leave 0.75 and 0 in place.
    engine::RenderSettings::msaaSamples = 4;
}

void LockFps::Awake() {
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void LockFps::Start() {
    const DevicePerformance tier = GetDevicePerformance();
    Configs::IsLowDevice = tier == DevicePerformance::Low;
    switch (tier) {
        case DevicePerformance::Low:
            SetLowDevice();
            break;
        case DevicePerformance::Medium:
            SetMediumDevice();
            break;
        case DevicePerformance::High:
            SetHighDevice();
            break;
    }
    // The frame rate is the same for the three tiers; without services it is left alone.
    if (platform::Services* services = platform::Services::Current())
        services->GetDeviceInfo().SetTargetFrameRate(targetFrameRate);
    // Indexed by the enum's value, so the order must follow DevicePerformance.
    static constexpr const char* names[] = {"low", "medium", "high"};
    engine::Log::Format("Device tier {}: render scale {}, shadow distance {}, {}x multisampling",
                        names[static_cast<int>(tier)], engine::RenderSettings::renderScale,
                        engine::RenderSettings::shadowDistance, engine::RenderSettings::msaaSamples);
}
