#include "engine/core/FrameLoop.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

FrameLoop::FrameLoop(Clock& clock) : clock(clock) {
    assert(current == nullptr && "one FrameLoop at a time");
    current = this;
    Time::Reset();
}

FrameLoop::~FrameLoop() {
    if (current == this) current = nullptr;
}

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    HookId id = nextId++;
    phases[static_cast<size_t>(phase)].push_back(
        std::make_unique<Hook>(Hook{.id = id, .name = std::move(name), .fn = std::move(hook)}));
    return id;
}

// Erasing mid-frame would shift the phase's hooks under the running index and skip the next one, or
// destroy the hook that is running; so a frame only marks, and the frame's end erases.
void FrameLoop::RemoveHook(HookId id) {
    for (auto& hooks : phases) {
        for (auto& hook : hooks) {
            if (hook->id != id) continue;
            hook->removed = true;
            hasRemovals = true;
            if (!isRunning) EraseRemoved();
            return;
        }
    }
}

void FrameLoop::RunFrame() {
    Time::BeginFrame(clock.NextFrameDelta());
    isRunning = true;
    for (auto& hooks : phases) {
        // By index, up to the count at the phase's start: hooks added meanwhile wait for the next frame.
        const size_t count = hooks.size();
        for (size_t i = 0; i < count; ++i)
            if (Hook& hook = *hooks[i]; !hook.removed) hook.fn();
    }
    isRunning = false;
    if (hasRemovals) EraseRemoved();
}

void FrameLoop::EraseRemoved() {
    hasRemovals = false;
    for (auto& hooks : phases) std::erase_if(hooks, [](const auto& hook) { return hook->removed; });
}

}  // namespace engine
