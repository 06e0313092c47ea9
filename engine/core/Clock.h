#pragma once
// Where frame time and the wall clock come from: RealClock in play, ManualClock in tests and --fixed-dt runs.
// Owned by whoever builds the runtime; the FrameLoop only reads it.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the previous call (0 on the first); called once per frame.
    virtual double NextFrameDelta() = 0;
    // Local wall-clock reading as whole seconds counted as if it were UTC (the game's "epoch seconds").
    virtual std::int64_t LocalEpochSeconds() const = 0;
    // True UTC seconds since 1970.
    virtual std::int64_t UtcEpochSeconds() const = 0;
};

class RealClock final : public Clock {
  public:
    double NextFrameDelta() override;
    std::int64_t LocalEpochSeconds() const override;
    std::int64_t UtcEpochSeconds() const override;

  private:
    bool started = false;
    std::chrono::steady_clock::time_point last;
};

// Steps a fixed delta per frame; the wall clock starts where it is told and moves with the frames.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double frameDelta = 1.0 / 60.0, std::int64_t startUtcSeconds = 1767225600,
                         std::int64_t utcOffsetSeconds = 0)
        : frameDelta(frameDelta),
          wallSeconds(static_cast<double>(startUtcSeconds)),
          utcOffset(utcOffsetSeconds) {}

    double NextFrameDelta() override;
    std::int64_t LocalEpochSeconds() const override {
        return static_cast<std::int64_t>(wallSeconds) + utcOffset;
    }
    std::int64_t UtcEpochSeconds() const override { return static_cast<std::int64_t>(wallSeconds); }

    void SetFrameDelta(double seconds) { frameDelta = seconds; }
    double FrameDelta() const { return frameDelta; }
    // Moves the wall clock without running frames (a player setting the phone's clock, a night away).
    void AdvanceWall(double seconds) { wallSeconds += seconds; }
    void SetUtc(std::int64_t seconds) { wallSeconds = static_cast<double>(seconds); }
    // The device moved to another time zone: the local reading jumps, UTC does not.
    void SetUtcOffset(std::int64_t seconds) { utcOffset = seconds; }

  private:
    double frameDelta;
    bool started = false;
    double wallSeconds;
    std::int64_t utcOffset;
};

}  // namespace engine
