#pragma once
// Runs input each frame: in the Input phase it pumps the window's events (when there is a window) into
// Input and applies them; in the UI-events phase, after the UI's hooks registered before it, it runs 3D
// pointer picking. A closed window asks the frame loop to quit. Owned by the app, after the window.
#include "engine/core/FrameLoop.h"

namespace engine {

class Window;

class InputSystem {
  public:
    // window may be null (headless): only injected events then reach Input.
    InputSystem(FrameLoop& loop, Window* window);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Reads every pending window event; the Input hook calls it.
    void PumpWindowEvents();

  private:
    FrameLoop& loop;
    Window* window;
    FrameLoop::HookId inputHook = 0;
    FrameLoop::HookId pickHook = 0;
    long long primaryFinger = -1;  // the finger that is the pointer; -1 when none is down
};

}  // namespace engine
