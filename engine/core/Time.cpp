/*
 * Advances scaled and unscaled time together from one clamped frame delta.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledDelta) {
    // A negative delta counts as 0; a 2 s stall adds 1/3 s unscaled and, at timeScale 0.5, 1/6 s
    // scaled.
    float dt = static_cast<float>(std::clamp(unscaledDelta, 0.0, static_cast<double>(MaxDeltaTime())));
    state.unscaledDelta = dt;
    state.deltaTime = dt * state.timeScale;
    state.unscaledTime += dt;
    state.time += state.deltaTime;
    ++state.frameCount;
}

void Time::Reset() {
    state = detail::TimeState{};
}

}  // namespace engine
