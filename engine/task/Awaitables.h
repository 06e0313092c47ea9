#pragma once
// The waits a task can make on the frame loop. Each completes from TaskScheduler::Tick in the Tasks phase,
// never inside the call; all but ThisTick never in the frame they started in. A token cancelled meanwhile
// wakes the wait in the next tick with OperationCanceledException thrown from the co_await; an already
// cancelled token throws at once, without suspending. Await them only from a Task.
#include <functional>

#include "engine/task/CancellationToken.h"
#include "engine/task/detail/FrameWait.h"

namespace engine {

// Completes in the first tick, after the current frame, where at least `milliseconds` have passed on the
// chosen clock since the call; the delta of the frame it starts in does not count. With 1/60 s frames a
// 100 ms delay started in frame F completes in frame F+6. Delay(0) waits for the next frame; a negative
// delay is logged and treated as 0. Scaled time stands still at Time::TimeScale() == 0.
detail::FrameWait Delay(int milliseconds, CancellationToken token = {}, TimeKind kind = TimeKind::Scaled);

// Resumes in the next frame's Tasks phase.
detail::FrameWait NextFrame(CancellationToken token = {});

// Resumes in this frame's Tasks phase (the next frame's when it is over, or when the tick's share of the
// frame is spent): a chain of such waits costs as few frames as its work needs.
detail::FrameWait ThisTick(CancellationToken token = {});

// Completes without suspending if the predicate already holds, else checks it once per tick from the next
// frame on. A throwing predicate ends the wait with its exception. The predicate lives until the wait ends.
detail::FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}  // namespace engine
