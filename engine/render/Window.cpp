/*
 * Opens the game's one SDL window with an OpenGL 3.3 core context, and closes both again. Creation
 * climbs in steps (video subsystem, attributes, window, context), and a failed step undoes the
 * earlier ones and returns null with an error text. Sizes flow from SDL through RefreshSize into
 * the Screen, once at creation and again whenever it is called after a resize. The static current
 * pointer enforces the one-window rule and is cleared by the destructor.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
const char* const NoDisplayHint =
    "run with --headless, or under a virtual display (for example: xvfb-run -s '-screen 0 1080x1920x24' "
    "zorv)";
}

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string& error) {
    if (current) {
        error = "a window is already open; the game uses one";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no display available ({}); {}", SDL_GetError(), NoDisplayHint);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into an off-screen multisampled target; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* sdl = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       def.width, def.height, flags);
    if (!sdl) {
        // The message is built before the cleanup, since later SDL calls may replace the text
        // SDL_GetError returns.
        error = fmt::format("cannot open a window ({}); {}", SDL_GetError(), NoDisplayHint);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(sdl);
    if (!ctx) {
        error =
            fmt::format("cannot create an OpenGL 3.3 core context ({}); {}", SDL_GetError(), NoDisplayHint);
        SDL_DestroyWindow(sdl);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdl, ctx);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);

    // The constructor is private, so std::make_unique cannot reach it. From here on the Window's
    // destructor does the cleanup.
    std::unique_ptr<Window> w(new Window());
    w->sdlWindow = sdl;
    w->glContext = ctx;
    w->windowId = SDL_GetWindowID(sdl);
    w->RefreshSize();
    float ddpi = 0;
    // When SDL cannot tell the DPI, the Screen keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(sdl), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    current = w.get();
    auto glText = [](GLenum name) {
        // glGetString may return null, which std::string must not be built from.
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return std::string(text ? text : "");
    };
    w->glVersion = glText(GL_VERSION);
    w->glRenderer = glText(GL_RENDERER);
    Log::Format("Window: {}x{} points, {}x{} pixels, {} / {}", w->width, w->height, w->drawableWidth,
                w->drawableHeight, w->glVersion, w->glRenderer);
    return w;
}

Window::~Window() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    if (glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    if (sdlWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (current == this) current = nullptr;
}

void Window::RefreshSize() {
    auto* sdl = static_cast<SDL_Window*>(sdlWindow);
    SDL_GetWindowSize(sdl, &width, &height);
    // Points and pixels differ on a high-DPI display: at a scale of 2, a 540x960 window has a
    // 1080x1920 drawable. The Screen gets the pixels.
    SDL_GL_GetDrawableSize(sdl, &drawableWidth, &drawableHeight);
    Screen::SetSize(drawableWidth, drawableHeight);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdlWindow));
}

}  // namespace engine
