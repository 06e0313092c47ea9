#pragma once
// The size of the drawable area in pixels, as cameras and the UI read it. The window (or the null
// renderer) writes it at start and on every resize. Main thread only.
namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
  public:
    static int Width() { return width; }
    static int Height() { return height; }
    // Dots per inch of the display; 0 when unknown (headless).
    static float Dpi() { return dpi; }

    using SafeRect = ScreenRect;
    // The part of the screen clear of notches and rounded corners, in pixels from the bottom-left corner.
    // The whole screen unless a platform sets one.
    static SafeRect SafeArea() {
        return safeArea.width > 0 ? safeArea
                                  : SafeRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    // Zero width: the whole screen.
    static void SetSafeArea(SafeRect area) { safeArea = area; }

    // Window and renderers only.
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static void SetDpi(float value) { dpi = value; }

  private:
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 0;
    static inline SafeRect safeArea;
};

}  // namespace engine
