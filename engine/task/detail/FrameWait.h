#pragma once
// One wait of a suspended task on the frame loop: this frame's task tick, next frame, a delay, or a
// predicate. Lives in the
// awaiting coroutine's frame while it is suspended; the scheduler links it into its list.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

#include "engine/task/CancellationToken.h"
#include "engine/task/detail/TaskPromise.h"
#include "engine/task/detail/WaitLink.h"

namespace engine {

// Which clock a Delay reads: scaled time stands still at timeScale 0, unscaled time never does.
enum class TimeKind { Scaled, Unscaled };

}  // namespace engine

namespace engine::detail {

class FrameWait : public WaitLink {
  public:
    enum class Kind : unsigned char { NextFrame, Delay, Until, ThisTick };

    FrameWait(Kind kind, CancellationToken token, double seconds = 0, TimeKind timeKind = TimeKind::Scaled,
              std::function<bool()> predicate = {})
        : kind(kind),
          timeKind(timeKind),
          seconds(seconds),
          token(std::move(token)),
          predicate(std::move(predicate)) {}

    // A cancelled token ends the wait without suspending; so does a predicate already true.
    bool await_ready();
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        static_assert(std::is_base_of_v<TaskPromiseBase, Promise>, "only a Task coroutine can await this");
        Suspend(handle);
    }
    // Throws OperationCanceledException when cancelled, or the predicate's exception.
    void await_resume() const;

    // Scheduler side: whether this wait ends in the current tick (cancelled counts). Never throws.
    bool IsDue();
    void Resume() const { waiter.resume(); }

  private:
    void Suspend(std::coroutine_handle<> handle);
    double Now() const;

    Kind kind;
    TimeKind timeKind;
    bool canceled = false;
    double seconds;               // Delay only
    double startTime = 0;         // Delay only, in its TimeKind
    std::int64_t startFrame = 0;  // Time::FrameCount() when it suspended
    CancellationToken token;
    std::function<bool()> predicate;
    std::exception_ptr exception;  // thrown by the predicate
    std::coroutine_handle<> waiter;
};

}  // namespace engine::detail
