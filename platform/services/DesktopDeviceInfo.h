#pragma once
// The desktop's device facts: system memory read from the OS, the shader level from the GL version text the
// renderer reports, and screen, dpi and safe area from the settings so a phone and its notch can be
// simulated. Owned by the runtime; main thread.
#include <string_view>

#include "platform/services/DeviceInfo.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class DesktopDeviceInfo final : public DeviceInfo {
  public:
    explicit DesktopDeviceInfo(const DeviceSettings& settings);

    int SystemMemoryMb() const override { return systemMemoryMb; }
    int GraphicsMemoryMb() const override { return settings.graphicsMemoryMb; }
    int GraphicsShaderLevel() const override { return shaderLevel; }
    int ScreenWidth() const override { return settings.screenWidth; }
    int ScreenHeight() const override { return settings.screenHeight; }
    double Dpi() const override { return settings.dpi; }
    ScreenRect SafeArea() const override;
    int TargetFrameRate() const override { return targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }

    // The renderer's GL_VERSION and GL_RENDERER texts, once it has a context; unreadable version text gives
    // level 0 with one log line.
    void SetGlVersion(std::string_view glVersion, std::string_view glRenderer = {});
    // A software rasteriser (llvmpipe, softpipe, swrast) is level 30, whatever version it reports.
    static int ShaderLevelOf(std::string_view glVersion, std::string_view glRenderer = {});
    // MemTotal of /proc/meminfo, else the physical pages the OS reports; 0 when neither answers.
    static int ReadSystemMemoryMb();

  private:
    DeviceSettings settings;
    int systemMemoryMb;
    int shaderLevel = 0;
    int targetFrameRate = -1;  // the platform default until the game asks
};

}  // namespace platform
