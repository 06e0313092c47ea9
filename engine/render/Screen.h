#pragma once
// The size of the drawable area in pixels, as cameras and the UI read it. The window (or the null
// renderer) writes it at start and on every resize. Main thread only.
namespace engine {

class Screen {
  public:
    static int Width() { return width; }
    static int Height() { return height; }
    // Dots per inch of the display; 0 when unknown (headless).
    static float Dpi() { return dpi; }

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
};

}  // namespace engine
