// Delay, NextFrame, ThisTick and WaitUntil: which frame they resume in, time scale, and cancellation.
#include "engine/task/Awaitables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"

namespace engine {
namespace {

using Awaitables = testing::TaskFixture;

// Small coroutines wrap each awaitable in a Task, so that a test can start a wait, step the
// fixture's frames and look at the task's state. Tasks start eagerly: a call runs up to its first
// real suspension before it returns, which is why many tests assert right after the call. Time
// comes from the fixture's manual clock, except where ThisTickChain sleeps for real. Helpers that
// take references need the caller's locals to outlive the running coroutine.
Task<> Wait(int ms, CancellationToken token = {}, TimeKind kind = TimeKind::Scaled) {
    co_await Delay(ms, token, kind);
}

// The predicate is taken by value so that the coroutine frame owns it; a reference could dangle
// once the call has returned suspended.
Task<> WaitFor(std::function<bool()> predicate, CancellationToken token = {}) {
    co_await WaitUntil(std::move(predicate), token);
}

Task<> NextFrameRecording(std::vector<std::int64_t>& frames) {
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
}

// Whether the awaiter saw the cancellation as an exception from its co_await.
Task<bool> SawCancellation(Task<> inner) {
    try {
        co_await inner;
    } catch (const OperationCanceledException&) {
        // Only a cancellation gives true. Another exception type would leave this coroutine and
        // fault its task.
        co_return true;
    }
    co_return false;
}

// Awaits ThisTick `links` times, spending `spendMs` of wall time after each, and counts the links done.
Task<> ThisTickChain(int links, int spendMs, int& done, CancellationToken token = {}) {
    for (int i = 0; i < links; ++i) {
        // A cancelled token throws from this await, so the link is neither slept for nor counted.
        co_await ThisTick(token);
        std::this_thread::sleep_for(std::chrono::milliseconds(spendMs));
        ++done;
    }
}

TEST_F(Awaitables, AChainOfThisTickWaitsCompletesInOneFrame) {
    int done = 0;
    Task<> chain = ThisTickChain(50, 0, done);
    EXPECT_EQ(done, 0) << "never inside the call";
    // Links without a cost all fit in one tick, because a ThisTick wait made while the tick is
    // resuming others is still served by that same tick.
    Frames(1);
    EXPECT_EQ(done, 50);
    EXPECT_TRUE(chain.IsDone());
}

TEST_F(Awaitables, ThisTickStopsResumingOnceTheTicksShareOfTheFrameIsSpent) {
    // Each link spends 3 ms: past the 8 ms budget the rest waits for later frames, yet every frame goes on.
    int done = 0;
    Task<> chain = ThisTickChain(12, 3, done);
    Frames(1);
    EXPECT_GE(done, 1);
    // sleep_for waits at least its argument, so 12 links need 36 ms or more and cannot fit in one
    // frame's budget. How many do fit depends on the machine, hence bounds instead of an exact
    // count.
    EXPECT_LT(done, 12);
    const int frames = FramesUntil([&] { return chain.IsDone(); }, 20);
    // FramesUntil gives -1 when the limit of 20 runs out, so a positive number shows that the
    // chain finished.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(done, 12);
}

TEST_F(Awaitables, ThisTickCancelledWhileWaitingThrowsFromItsAwait) {
    CancellationTokenSource source;
    int done = 0;
    Task<bool> saw = SawCancellation(ThisTickChain(1, 0, done, source.Token()));
    source.Cancel();
    Frames(1);
    ASSERT_TRUE(saw.IsDone());
    EXPECT_TRUE(saw.Result());
    EXPECT_EQ(done, 0);
}

struct DelayCase {
    int ms;
    int frames;  // frames of 1/60 s after the starting one until it completes
};

// TEST_P needs a fixture that carries a parameter; the frame loop still comes from TaskFixture.
class DelayFrames : public testing::TaskFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayFrames, CompletesInTheFirstFrameThatReachesTheDelay) {
    Task<> task = Wait(GetParam().ms);
    EXPECT_FALSE(task.IsDone()) << "a delay never completes inside the call";
    EXPECT_EQ(FramesUntil([&] { return task.IsDone(); }), GetParam().frames);
}

// A frame lasts about 16.67 ms, so 16 ms is reached in one frame while 17 ms needs two. 50, 100
// and 1000 ms are whole multiples (3, 6 and 60 frames), where a rounding error in the summed time
// would cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Awaitables, DelayFrames,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{1, 1}, DelayCase{16, 1},
                                           DelayCase{17, 2}, DelayCase{50, 3}, DelayCase{100, 6},
                                           DelayCase{1000, 60}));

TEST_F(Awaitables, DelayStartedInUpdateCountsFromThatFrame) {
    // Started in frame F's Update, before that frame's Tasks phase: it must not complete in frame F.
    Task<> task;
    std::int64_t startFrame = 0, doneFrame = 0;
    loop.AddHook(FramePhase::Update, "start", [&] {
        // The hook runs every frame; the zero check lets it start the task just once.
        if (startFrame == 0) {
            startFrame = Time::FrameCount();
            task = Wait(100);
        }
    });
    // Tweens runs after Tasks, so the probe sees the completion in the very frame it happens.
    loop.AddHook(FramePhase::Tweens, "probe", [&] {
        if (task.IsDone() && doneFrame == 0) doneFrame = Time::FrameCount();
    });
    Frames(10);
    EXPECT_EQ(doneFrame - startFrame, 6);
}

TEST_F(Awaitables, NextFrameResumesInTheNextFramesTasksPhase) {
    std::vector<std::int64_t> frames;
    Task<> early = NextFrameRecording(frames);  // made between frames
    std::int64_t madeInUpdate = 0;
    Task<> late;
    loop.AddHook(FramePhase::Update, "start", [&] {
        if (madeInUpdate == 0) {
            madeInUpdate = Time::FrameCount();
            late = NextFrameRecording(frames);
        }
    });
    Frames(3);
    ASSERT_EQ(frames.size(), 2u);
    // The early task was made before any of these frames, so it resumes in the first one, the same
    // frame F whose Update creates the late task.
    EXPECT_EQ(frames[0], madeInUpdate);
    EXPECT_EQ(frames[1], madeInUpdate + 1) << "made in frame F's Update, resumed in frame F+1";
}

TEST_F(Awaitables, ScaledDelayStandsStillAtTimeScaleZeroWhileUnscaledAdvances) {
    Time::SetTimeScale(0);
    Task<> scaled = Wait(100, {}, TimeKind::Scaled);
    Task<> unscaled = Wait(100, {}, TimeKind::Unscaled);
    Frames(6);
    EXPECT_TRUE(unscaled.IsDone());
    Frames(100);
    EXPECT_FALSE(scaled.IsDone());
    // The scale changes while the delay is pending and takes effect from the next frame: each
    // frame now counts 33.3 ms, so the untouched 100 ms are used up in three.
    Time::SetTimeScale(2);
    EXPECT_EQ(FramesUntil([&] { return scaled.IsDone(); }), 3) << "double speed halves the frames";
}

TEST_F(Awaitables, CancelledDelayEndsCanceledOnTheNextTick) {
    CancellationTokenSource source;
    Task<> delay = Wait(1000, source.Token());
    Task<bool> awaiter = SawCancellation(std::move(delay));
    Frames(2);
    source.Cancel();
    EXPECT_FALSE(awaiter.IsDone()) << "cancelling resumes nobody inside Cancel()";
    Frames(1);
    ASSERT_TRUE(awaiter.IsDone());
    EXPECT_TRUE(awaiter.Result());

    // The second half has no awaiter, so the cancellation must show on the Task itself.
    CancellationTokenSource other;
    Task<> owned = Wait(1000, other.Token());
    other.Cancel();
    Frames(1);
    EXPECT_TRUE(owned.IsCanceled());
}

TEST_F(Awaitables, PreCancelledTokenThrowsWithoutSuspending) {
    CancellationTokenSource source;
    source.Cancel();
    // No frame runs after these calls, so a canceled state shows that the awaits threw at once.
    // The lambda takes the token as a parameter because captures live in the temporary lambda
    // object, not in the coroutine frame.
    Task<> tasks[] = {Wait(100, source.Token()), WaitFor([] { return false; }, source.Token()),
                      [](CancellationToken t) -> Task<> { co_await NextFrame(t); }(source.Token())};
    for (Task<>& task : tasks) EXPECT_TRUE(task.IsCanceled());
}

TEST_F(Awaitables, WaitUntilChecksOncePerFrameAndSkipsTheWaitIfAlreadyTrue) {
    int calls = 0;
    bool open = false;
    Task<> ready = WaitFor([&] { return ++calls, true; });
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(calls, 1);

    calls = 0;
    Task<> waiting = WaitFor([&] { return ++calls, open; });
    Frames(3);
    // One check is made inside the call and one in each of the three frames.
    EXPECT_EQ(calls, 1 + 3);
    EXPECT_FALSE(waiting.IsDone());
    open = true;
    Frames(1);
    EXPECT_TRUE(waiting.IsDone());
    Frames(2);
    EXPECT_EQ(calls, 1 + 4) << "the predicate is dropped once the wait ends";
}

TEST_F(Awaitables, ThrowingPredicateFaultsTheWaitingTask) {
    bool fail = false;
    Task<> task = WaitFor([&]() -> bool {
        if (fail) throw std::runtime_error("predicate broke");
        return false;
    });
    Frames(1);
    fail = true;
    // The predicate throws during the tick, yet the frame returns normally: the exception surfaces
    // in the coroutine that waits.
    Frames(1);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(Awaitables, NegativeDelayIsLoggedAndWaitsOneFrame) {
    Log::SetQuiet(true);
    // Quiet mode doesn't hide lines from the capture, which is how the message can be checked
    // below.
    LogCapture log;
    Task<> task = Wait(-5);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("Delay(-5)"));
    EXPECT_EQ(FramesUntil([&] { return task.IsDone(); }), 1);
}

// Uses TEST without the fixture, so no scheduler is installed. The await throws in the eager part
// of the coroutine, which faults the task before the call returns.
TEST(AwaitablesWithoutScheduler, WaitingFaultsTheTaskInsteadOfHanging) {
    Task<> task = Wait(10);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

}  // namespace
}  // namespace engine
