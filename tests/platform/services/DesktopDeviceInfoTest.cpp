// Desktop device facts: memory from the OS, shader level from the GL version, screen from the settings.
#include "platform/services/DesktopDeviceInfo.h"

#include <gtest/gtest.h>

#include "platform/services/DesktopNativeBridge.h"

namespace platform {
namespace {

TEST(DesktopDeviceInfo, ShaderLevelFollowsTheGlVersion) {
    const std::pair<const char*, int> cases[] = {{"OpenGL ES 2.0 Mesa", 30},
                                                 {"OpenGL ES 3.0 Mesa 22.3.6", 35},
                                                 {"OpenGL ES 3.1", 45},
                                                 {"OpenGL ES 3.2 V@0502.0", 50},
                                                 {"2.1 Mesa 22.3.6", 30},
                                                 {"3.3 (Core Profile) Mesa 22.3.6", 40},
                                                 {"4.1 ATI-4.6.21", 46},
                                                 {"4.5 (Core Profile) Mesa 22.3.6", 50},
                                                 {"", 0},
                                                 {"garbage", 0}};
    for (const auto& [text, level] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DesktopDeviceInfo::ShaderLevelOf(text), level);
    }
}

TEST(DesktopDeviceInfo, ScreenAndSafeAreaComeFromTheSettings) {
    DeviceSettings s;
    s.screenWidth = 1170;
    s.screenHeight = 2532;
    s.dpi = 460;
    s.safeArea = {0, 102, 1170, 2338};  // a notch and a home bar
    DesktopDeviceInfo device(s);
    EXPECT_EQ(device.ScreenWidth(), 1170);
    EXPECT_EQ(device.ScreenHeight(), 2532);
    EXPECT_EQ(device.Dpi(), 460);
    EXPECT_EQ(device.SafeArea().y, 102);
    EXPECT_EQ(device.SafeArea().height, 2338);
    EXPECT_EQ(device.GraphicsShaderLevel(), 0);  // until the renderer reports its version
    device.SetGlVersion("4.5 (Core Profile) Mesa 22.3.6");
    EXPECT_EQ(device.GraphicsShaderLevel(), 50);
    device.SetTargetFrameRate(61);
    EXPECT_EQ(device.TargetFrameRate(), 61);
}

TEST(DesktopDeviceInfo, SystemMemoryIsReadFromTheOs) {
    const int mb = DesktopDeviceInfo::ReadSystemMemoryMb();
    EXPECT_GT(mb, 64);
    EXPECT_LT(mb, 64 * 1024 * 1024);
}

TEST(DesktopNativeBridge, UserAgentIsEmptyAndSdkLevelComesFromTheSettings) {
    DeviceSettings s;
    EXPECT_EQ(DesktopNativeBridge(s).GetSdkLevel(), 34);
    s.sdkLevel = 32;
    DesktopNativeBridge bridge(s);
    EXPECT_EQ(bridge.GetSdkLevel(), 32);
    EXPECT_EQ(bridge.GetUserAgent(), "");
}

}  // namespace
}  // namespace platform
