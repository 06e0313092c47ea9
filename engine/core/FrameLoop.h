#pragma once
// Runs one frame: advances Time from the Clock, then every phase's hooks in the fixed order below.
// Modules register their systems as hooks when they start; the loop knows none of them.
// Owned by the runtime; one per process at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

    // Hooks of a phase run in the order they were added; one added while its phase runs waits a frame.
    HookId AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    // Safe during a frame, also from the hook itself: the hook does not run again, and the others of the
    // frame all run; its slot is freed at the end of the frame.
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
        bool removed = false;
    };
    void EraseRemoved();

    Clock& clock;
    // Boxed so a running hook stays put when another is added and the vector grows.
    std::array<std::vector<std::unique_ptr<Hook>>, static_cast<size_t>(FramePhase::Count)> phases;
    HookId nextId = 1;
    bool isRunning = false;
    bool hasRemovals = false;  // a hook was removed during this frame
    bool quitRequested = false;
    static inline FrameLoop* current = nullptr;
};

}  // namespace engine
