#pragma once
// A weak handle to one running tween (or sequence) of the TweenRunner: a pool slot plus the serial the slot
// had when the tween was made, so a handle to a finished, killed or dropped tween is safe and does nothing.
// Cheap to copy; holding one keeps nothing alive. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/task/Task.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenRunner;
namespace detail {
struct TweenRecord;
}

// A pool slot and the process-wide serial of the tween made in it; zero is empty.
struct TweenId {
    std::uint32_t index = 0;
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
    bool operator==(const TweenId&) const = default;
};

enum class LoopType : std::uint8_t {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every second loop runs backwards along the same eased curve
};

class Tween {
  public:
    Tween() = default;
    explicit Tween(TweenId id) : id(id) {}

    // --- settings; each returns the handle and does nothing on an empty or stale one
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    // Seconds (in the tween's own time) before it starts; its start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    // count -1 loops without end; 0 counts as 1. Inside a sequence an endless loop counts as one.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs once when the tween reaches its end (after every loop) or is killed with complete = true; never
    // when it is killed otherwise or dropped with its target.
    Tween& OnComplete(std::function<void()> callback);
    // Unscaled time keeps running at time scale 0. The default is scaled game time.
    Tween& SetUpdate(bool unscaledTime);
    // The object Kill(target) and scene unloads match; a tween dies with it. Builders set it already.
    Tween& SetTarget(const Object& target);
    Tween& SetId(std::uint64_t id);
    // The end value is an offset from the start value (moves, scales, rotations, jumps, custom values).
    Tween& SetRelative(bool relative = true);

    // --- control
    // Stops the tween. With complete it first jumps to its end and runs OnComplete. Either way awaiters
    // resume.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // --- queries
    // Not finished, killed or dropped.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    TweenId Id() const { return id; }

    // A task that finishes when the tween completes, is killed or is dropped with its target; at once for an
    // empty or finished handle. Like every task, the awaiter resumes in the next Tasks phase. Should the
    // runner go away first, the task is cancelled, which ends the awaiting flow silently.
    Task<> AwaitCompletion() const;
    // Calls callback once the tween completes, is killed or is dropped (at once, if it already has).
    void OnFinished(std::function<void()> callback) const;

  protected:
    // The live record of id in the current runner, or null.
    static detail::TweenRecord* Record(TweenId id);

    TweenId id;
};

}  // namespace engine
