/*
 * Builds the frame waits and decides when each one ends. A co_await asks await_ready first; if
 * that is false, Suspend notes the frame and clock and links the wait into the current scheduler,
 * whose Tick polls IsDue and calls Resume. A cancellation or predicate exception found on the way
 * is stored, and await_resume throws it inside the coroutine.
 */
#include "engine/task/detail/FrameWait.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

namespace {

// Float frame deltas summed in double land a hair under exact multiples; 1 us keeps
// "6 frames of 1/60 s reach 100 ms" true without ever ending a wait a frame early.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

detail::FrameWait Delay(int milliseconds, CancellationToken token, TimeKind kind) {
    if (milliseconds < 0) {
        Log::Format("Delay({}) ms is negative; waiting 0 ms (one frame) instead", milliseconds);
        milliseconds = 0;
    }
    return detail::FrameWait(detail::FrameWait::Kind::Delay, std::move(token), milliseconds / 1000.0, kind);
}

detail::FrameWait NextFrame(CancellationToken token) {
    return detail::FrameWait(detail::FrameWait::Kind::NextFrame, std::move(token));
}

detail::FrameWait ThisTick(CancellationToken token) {
    return detail::FrameWait(detail::FrameWait::Kind::ThisTick, std::move(token));
}

detail::FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    return detail::FrameWait(detail::FrameWait::Kind::Until, std::move(token), 0, TimeKind::Scaled,
                             std::move(predicate));
}

namespace detail {

bool FrameWait::await_ready() {
    if (token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    // A predicate that throws here needs no storing: the coroutine has not suspended, so the
    // exception reaches it directly.
    return kind == Kind::Until && predicate();
}

void FrameWait::Suspend(std::coroutine_handle<> handle) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) throw std::logic_error("a task waited on the frame loop with no TaskScheduler running");
    waiter = handle;
    startFrame = Time::FrameCount();
    startTime = Now();
    if (kind == Kind::ThisTick)
        scheduler->AddThisTick(*this);
    else
        scheduler->AddWait(*this);
}

void FrameWait::await_resume() const {
    // Cancellation is checked first, so it wins over a stored exception.
    if (canceled) throw OperationCanceledException();
    if (exception) std::rethrow_exception(exception);
}

double FrameWait::Now() const {
    return timeKind == TimeKind::Scaled ? Time::TimeSinceStart() : Time::UnscaledTime();
}

bool FrameWait::IsDue() {
    if (token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    // A wait made in frame 10 is not due before frame 11, even with a delay of 0; only
    // cancellation, tested above, can end it sooner.
    if (kind != Kind::ThisTick && Time::FrameCount() <= startFrame) return false;
    switch (kind) {
        case Kind::ThisTick:
        case Kind::NextFrame:
            return true;
        case Kind::Delay:
            // Delay(100) gives seconds = 0.1; an elapsed 0.0999995 passes thanks to the tolerance,
            // 0.09 does not.
            return Now() - startTime + kTimeTolerance >= seconds;
        case Kind::Until:
            try {
                return predicate();
            } catch (...) {
                // Stored because the caller is the scheduler's Tick: an exception escaping there
                // would leave the tick half done.
                exception = std::current_exception();
                return true;
            }
    }
    return true;
}

}  // namespace detail
}  // namespace engine
