#pragma once
// The SDL window behind a Window, for engine code that must talk to SDL (input pump, GL renderer).
#include "engine/render/Window.h"

namespace engine {

struct WindowAccess {
    static void* SdlWindow(const Window& w) { return w.sdlWindow; }
};

}  // namespace engine
