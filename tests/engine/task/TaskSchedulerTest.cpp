// TaskScheduler: resume order, no allocation in steady frames, and teardown of suspended tasks.
#include "engine/task/TaskScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TaskFixture.h"
#include "engine/task/Awaitables.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/WhenAll.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

using TaskSchedulerTest = testing::TaskFixture;

// Watches the scheduler from outside: the order it resumes waits in, its heap use once the lists
// have grown, and what its destruction does to coroutines still suspended. The first two tests use
// the shared fixture; the teardown test builds its own loop so that it can destroy the scheduler
// midway. Its coroutines share two counters, one for destroyed frames and one that would show a
// wrong resume.
Task<> RecordEachFrame(int id, std::vector<int>& order, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        order.push_back(id);
    }
}

TEST_F(TaskSchedulerTest, WaitsResumeInTheOrderTheyWereMade) {
    std::vector<int> order;
    Task<> a = RecordEachFrame(1, order, 2);
    Task<> b = RecordEachFrame(2, order, 2);
    Task<> c = RecordEachFrame(3, order, 2);
    Frames(2);
    // The order holds in the second round too, since each coroutine makes its next wait as it is
    // resumed.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

bool EvenFrame() {
    return Time::FrameCount() % 2 == 0;
}

Task<> Loop(CancellationToken token, int kind, int& wakes) {
    // Only an exception from an await ends this loop. A kind other than 0, 1 or 2 would never
    // suspend and would hang the caller.
    for (;;) {
        if (kind == 0) co_await NextFrame(token);
        if (kind == 1) co_await Delay(50, token);
        if (kind == 2) {
            // Odd frames wait one tick in the list; even ones pass without suspending.
            co_await NextFrame(token);
            co_await WaitUntil(EvenFrame, token);
        }
        ++wakes;
    }
}

TEST_F(TaskSchedulerTest, SteadyFramesAllocateNothing) {
    CancellationTokenSource source;
    int wakes = 0;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 300; ++i) tasks.push_back(Loop(source.Token(), i % 3, wakes));
    Frames(10);  // lists grow to their size here
    const std::size_t before = test::AllocationCount();
    Frames(300);
    // Stored before the checks below, so that nothing the test macros or the probe allocate is
    // counted.
    const std::size_t allocated = test::AllocationCount() - before;
    EXPECT_EQ(allocated, 0u);
    // Guards against a counter that isn't hooked up, which would make the zero above pass for
    // nothing.
    auto probe = std::make_unique<int>(1);
    ASSERT_GT(test::AllocationCount() - before, allocated) << "the counter must see allocations";
    // The bound is 45000. In 300 frames the 100 tasks of kind 0 wake about 30000 times, kind 1
    // about 10000 (50 ms is three frames) and kind 2 about 15000 (every second frame), so 55000 or
    // so is expected.
    EXPECT_GT(wakes, 100 * 300 + 100 * 50 + 100 * 100) << "the tasks really ran";
    source.Cancel();
    Frames(1);
    for (Task<>& t : tasks) EXPECT_TRUE(t.IsCanceled());
}

// Counts destroyed frames: a local of each test coroutine.
struct Probe {
    explicit Probe(int& destroyed) : destroyed(destroyed) {}
    ~Probe() { ++destroyed; }
    int& destroyed;
};

Task<> Inner(int& destroyed, int& resumed) {
    Probe probe(destroyed);
    // 10 s is 600 frames, far more than the teardown test runs, so this wait is still pending when
    // the scheduler goes.
    co_await Delay(10000);
    ++resumed;
}

Task<> Outer(int& destroyed, int& resumed) {
    Probe probe(destroyed);
    co_await Inner(destroyed, resumed);
    ++resumed;
}

Task<> OnFrame(int& destroyed, int& resumed) {
    Probe probe(destroyed);
    // The teardown test runs one frame after the start, which uses up the first wait; the task is
    // then destroyed in a wait made during a tick.
    co_await NextFrame();
    co_await NextFrame();
    ++resumed;
}

Task<> OnPredicate(int& destroyed, int& resumed) {
    Probe probe(destroyed);
    co_await WaitUntil([] { return false; });
    ++resumed;
}

Task<> OnSource(Task<> sourceTask, int& destroyed, int& resumed) {
    Probe probe(destroyed);
    co_await sourceTask;
    ++resumed;
}

Task<> OnAll(int& destroyed, int& resumed) {
    Probe probe(destroyed);
    // Both inner tasks start here and hold a Probe each, so destroying this coroutine must count
    // three.
    co_await WhenAll(OnFrame(destroyed, resumed), Inner(destroyed, resumed));
    ++resumed;
}

TEST(TaskSchedulerTeardown, DestroysSuspendedFramesWithoutResumingThem) {
    const std::size_t liveBefore = detail::TaskPromiseBase::LiveCount();
    int destroyed = 0, resumed = 0;
    TaskCompletionSource<void> source;  // outlives the scheduler: setting it later must resume nothing
    Task<> owned;
    {
        ManualClock clock;
        FrameLoop loop(clock);
        // Held by pointer so that it can be destroyed while the loop is still alive.
        auto scheduler = std::make_unique<TaskScheduler>();
        scheduler->Install(loop);
        loop.RunFrame();
        Outer(destroyed, resumed).Forget();
        OnFrame(destroyed, resumed).Forget();
        OnPredicate(destroyed, resumed).Forget();
        OnSource(source.Task(), destroyed, resumed).Forget();
        OnAll(destroyed, resumed).Forget();
        owned = OnFrame(destroyed, resumed);
        loop.RunFrame();
        ASSERT_EQ(resumed, 0);
        ASSERT_EQ(destroyed, 0);

        scheduler.reset();
        // Outer with Inner gives 2, the next three 1 each, and OnAll with its two inner tasks 3.
        // The owned task isn't among these 8.
        EXPECT_EQ(destroyed, 2 + 1 + 1 + 1 + 3) << "every detached frame, nested ones included";
        loop.RunFrame();  // the hook is gone with the scheduler
    }
    // The coroutine that awaited this source is already destroyed, so completing it must not touch
    // that frame.
    source.SetResult();
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(owned.IsDone());
    // While a scheduler runs, dropping an unfinished Task lets it run on. With none left to resume
    // it, the frame is destroyed instead, which brings the count to 9.
    owned = Task<>();
    EXPECT_EQ(destroyed, 9) << "an owned frame dies with its Task";
    EXPECT_EQ(detail::TaskPromiseBase::LiveCount(), liveBefore);
}

}  // namespace
}  // namespace engine
