#pragma once
// What the game asks of the device: memory, graphics capability, screen, safe area and target frame rate.
// Owned by the runtime; main thread.
namespace platform {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom left
};

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual int SystemMemoryMb() const = 0;
    virtual int GraphicsMemoryMb() const = 0;
    // Shader capability level: 35 is OpenGL ES 3.0, 45 ES 3.1, 50 ES 3.2 or desktop OpenGL 4.3 and later.
    virtual int GraphicsShaderLevel() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual double Dpi() const = 0;
    virtual ScreenRect SafeArea() const = 0;
    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

}  // namespace platform
