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
    phases[static_cast<size_t>(phase)].push_back({id, std::move(name), std::move(hook)});
    return id;
}

void FrameLoop::RemoveHook(HookId id) {
    for (auto& hooks : phases) std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::RunFrame() {
    Time::BeginFrame(clock.NextFrameDelta());
    for (auto& hooks : phases) {
        // By index: a hook may add hooks; those run from the next frame on.
        const size_t count = hooks.size();
        for (size_t i = 0; i < count && i < hooks.size(); ++i) hooks[i].fn();
    }
}

}  // namespace engine
