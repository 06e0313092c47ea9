#pragma once
// Frame time as the game reads it. Scaled time stops at timeScale 0; unscaled time never does.
// The FrameLoop writes it once per frame; everything else only reads. Main thread only.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
};
}  // namespace detail

class Time {
  public:
    static float DeltaTime() { return state.deltaTime; }              // seconds, scaled
    static float UnscaledDeltaTime() { return state.unscaledDelta; }  // seconds
    static double TimeSinceStart() { return state.time; }             // seconds, scaled
    static double UnscaledTime() { return state.unscaledTime; }       // seconds
    static float TimeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t FrameCount() { return state.frameCount; }
    static constexpr float FixedDeltaTime() { return 1.0f / 60.0f; }

    // Largest frame delta counted: a stall (debugger, slow load) must not fling the game forward.
    static constexpr float MaxDeltaTime() { return 1.0f / 3.0f; }

    // FrameLoop only.
    static void BeginFrame(double unscaledDelta);
    static void Reset();

  private:
    static inline detail::TimeState state;
};

}  // namespace engine
