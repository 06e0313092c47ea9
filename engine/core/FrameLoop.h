#pragma once
// Runs one frame: advances Time from the Clock, then every phase's hooks in the fixed order below.
// Modules register their systems as hooks when they start; the loop knows none of them.
// Owned by the runtime; one per process at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

// The order of one frame. Changing it changes what the game sees; tests pin it.
enum class FramePhase : int {
    Input,     // platform events, pointer state
    UiEvents,  // UI events and 3D picking
    Update,    // component Update
    Tasks,     // resumed tasks, main-thread posts
    Tweens,
    Routines,  // frame-stepped routines
    LateUpdate,
    Physics,  // fixed steps on scaled time
    TransformSync,
    Render,
    EndOfFrame,  // deferred destroys, scene loads
    Count
};

class FrameLoop {
  public:
    using HookId = std::uint64_t;

    explicit FrameLoop(Clock& clock);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    static FrameLoop* Current() { return current; }

    // Hooks of a phase run in the order they were added.
    HookId AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    void RemoveHook(HookId id);

    void RunFrame();
    void RequestQuit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }
    Clock& GetClock() { return clock; }

  private:
    struct Hook {
        HookId id;
        std::string name;
        std::function<void()> fn;
    };
    Clock& clock;
    std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Count)> phases;
    HookId nextId = 1;
    bool quitRequested = false;
    static inline FrameLoop* current = nullptr;
};

}  // namespace engine
