#pragma once
// The desktop window and its OpenGL 3.3 core context (portrait 540x960 by default, resizable, high-DPI
// aware). Owned by the app; one at a time (Current()). Keeps SDL out of every header: the input pump and
// the GL renderer reach the native handles through detail/SdlWindowAccess.h.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct WindowDef {
    int width = 540;  // points; the drawable may hold more pixels on a high-DPI display
    int height = 960;
    std::string title = "Zorv";
    bool resizable = true;
    bool visible = true;
    bool vsync = true;
};

class Window {
  public:
    // The exit status for a run that needed a window and found no display.
    static constexpr int NoDisplayExitStatus = 3;

    // A window with a current GL context, or null with error saying why (and, without a display, how to run
    // without one).
    static std::unique_ptr<Window> Create(const WindowDef& def, std::string& error);
    static Window* Current() { return current; }

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int GetWidth() const { return width; }  // points
    int GetHeight() const { return height; }
    int GetDrawableWidth() const { return drawableWidth; }  // pixels
    int GetDrawableHeight() const { return drawableHeight; }
    // Re-reads the sizes after a resize and passes the drawable size to the Screen.
    void RefreshSize();
    void SwapBuffers();
    std::uint32_t GetId() const { return windowId; }
    // The context's GL_VERSION and GL_RENDERER texts, as the driver reports them.
    const std::string& GetGlVersion() const { return glVersion; }
    const std::string& GetGlRenderer() const { return glRenderer; }

  private:
    friend struct WindowAccess;
    Window() = default;

    void* sdlWindow = nullptr;  // SDL_Window*
    void* glContext = nullptr;  // SDL_GLContext
    std::uint32_t windowId = 0;
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    std::string glVersion;
    std::string glRenderer;
    static inline Window* current = nullptr;
};

}  // namespace engine
