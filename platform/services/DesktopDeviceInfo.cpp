/*
 * Works out the device facts that are not plain settings: memory is read once at construction, and
 * the shader level stays 0 until SetGlVersion gets the renderer's texts.
 */
#include "platform/services/DesktopDeviceInfo.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace platform {

DesktopDeviceInfo::DesktopDeviceInfo(const DeviceSettings& settings)
    : settings(settings), systemMemoryMb(ReadSystemMemoryMb()) {}

ScreenRect DesktopDeviceInfo::SafeArea() const {
    const SafeAreaSettings& s = settings.safeArea;
    return {s.x, s.y, s.width, s.height};
}

void DesktopDeviceInfo::SetGlVersion(std::string_view glVersion, std::string_view glRenderer) {
    shaderLevel = ShaderLevelOf(glVersion, glRenderer);
    if (shaderLevel == 0)
        engine::Log::Format("Device: unreadable GL version \"{}\"; shader level 0", glVersion);
}

int DesktopDeviceInfo::ShaderLevelOf(std::string_view glVersion, std::string_view glRenderer) {
    // Tested before the version, since a software renderer reporting 4.5 would otherwise get level
    // 50.
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(software) != std::string_view::npos) return 30;
    // "OpenGL ES 3.1 Mesa ..." on phones and GLES contexts, "4.5 (Core Profile) Mesa ..." on desktop GL.
    constexpr std::string_view esPrefix = "OpenGL ES ";
    const bool es = glVersion.substr(0, esPrefix.size()) == esPrefix;
    if (es) glVersion.remove_prefix(esPrefix.size());
    int major = 0, minor = 0;
    // The copy gives sscanf a terminated string. Text after the minor number is ignored, so "4.5
    // (Core Profile) Mesa" reads as 4 and 5.
    if (std::sscanf(std::string(glVersion).c_str(), "%d.%d", &major, &minor) != 2) return 0;
    if (es) {
        if (major < 3) return 30;
        if (major == 3 && minor == 0) return 35;
        if (major == 3 && minor == 1) return 45;
        return 50;
    }
    // Desktop levels as the same shader models: 3.x is model 4.0, 4.0-4.2 adds tessellation, 4.3 compute.
    if (major < 3) return 30;
    if (major == 3) return 40;
    if (minor < 3) return 46;
    return 50;
}

int DesktopDeviceInfo::ReadSystemMemoryMb() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    long long kilobytes = 0;
    std::string unit;
    // Reads three words at a time, so MemTotal must come before any line without a unit. A failed
    // open ends the loop at once.
    while (meminfo >> name >> kilobytes >> unit)
        if (name == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure. Widening before the multiplication avoids overflow where long
    // has 32 bits.
    if (pages > 0 && pageSize > 0)
        return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return 0;
}

}  // namespace platform
