// Task: eager start, synchronous completion, chains, and what happens to exceptions nobody awaits.
#include "engine/task/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"

namespace engine {
namespace {

using TaskTest = testing::TaskFixture;

// Logs what the tests provoke on purpose without flooding the test output.
class QuietLog {
  public:
    // Coroutines that finish at once, after some frames, by exception or by cancellation are
    // started and stepped with the fixture's loop. The tests follow values and exceptions up a
    // chain of awaits. An exception goes to whoever awaits the task or reads its result, and
    // reaches the log only when the task is dropped unobserved; a cancellation is never logged.
    // LiveCount shows whether coroutine frames are freed.
    QuietLog() { Log::SetQuiet(true); }
    // Runs on early exits too, so a failed ASSERT doesn't leave later tests quiet. It sets false
    // instead of the earlier value, so nested uses would end the quiet too soon.
    ~QuietLog() { Log::SetQuiet(false); }
};

Task<> SetAroundFrame(int& before, int& after) {
    before = 1;
    co_await NextFrame();
    after = 1;
}

Task<int> ReturnAtOnce(int value) {
    co_return value;
}

Task<int> AddAfterFrames(int value, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value + 1;
}

Task<int> Middle(int value) {
    int inner = co_await AddAfterFrames(value, 2);
    co_return inner * 10;
}

Task<int> Outer(int value) {
    // The operands of + have no fixed evaluation order, but the sum is the same either way.
    co_return co_await Middle(value) + co_await ReturnAtOnce(5);
}

// The message is taken by value because the coroutine uses it a frame later, when the caller's
// temporary string is gone.
Task<> ThrowAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> ThrowAtOnce() {
    throw std::runtime_error("sync boom");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself instead of faulting the Task.
    co_return;
}

Task<> CancelAfterFrame() {
    co_await NextFrame();
    throw OperationCanceledException();
}

Task<> Count(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

Task<std::string> CatchFrom(Task<> inner) {
    try {
        co_await inner;
    } catch (const std::exception& e) {
        co_return e.what();
    }
    co_return "no exception";
}

TEST_F(TaskTest, EagerPrefixRunsBeforeTheCallReturns) {
    int before = 0, after = 0;
    Task<> task = SetAroundFrame(before, after);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(task.IsDone());
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFaulted());
}

TEST_F(TaskTest, EarlyReturnCompletesSynchronouslyAndSoDoesItsAwaiter) {
    Task<int> task = ReturnAtOnce(7);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_EQ(task.Result(), 7) << "a copyable result can be read again";
    Task<int> outer = Outer(0);
    EXPECT_FALSE(outer.IsDone()) << "Middle waits two frames";
    // Runs no frame: each await finds a finished task and goes straight on, so 4 * 2 is ready when
    // the call returns.
    Task<int> sync = [](int v) -> Task<int> { co_return co_await ReturnAtOnce(v) * 2; }(4);
    ASSERT_TRUE(sync.IsDone()) << "awaiting a finished task must not suspend";
    EXPECT_EQ(sync.Result(), 8);
}

TEST_F(TaskTest, AwaitingAChainPassesValuesUpWhenTheInnermostResumes) {
    Task<int> task = Outer(1);
    Frames(1);
    EXPECT_FALSE(task.IsDone());
    // The second frame ends the innermost wait, and the levels above finish in that same tick: 1 +
    // 1 = 2, times 10 is 20, plus 5 is 25.
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), (1 + 1) * 10 + 5);
}

TEST_F(TaskTest, AwaiterReceivesTheInnerExceptionAndNothingIsLogged) {
    QuietLog quiet;
    LogCapture log;
    Task<std::string> task = CatchFrom(ThrowAfterFrame("inner boom"));
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "inner boom");
    // An exception handed to an awaiter counts as observed.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TaskTest, UnawaitedFaultIsLoggedOnceAndTheLoopGoesOn) {
    QuietLog quiet;
    LogCapture log;
    int ticks = 0;
    // An unrelated task that ticks once a frame; reaching 5 shows that the faults disturbed no
    // frame.
    Task<> counter = Count(ticks);
    ThrowAfterFrame("detached boom").Forget();
    { Task<> dropped = ThrowAfterFrame("dropped boom"); }  // destroyed while running: detaches
    Frames(5);
    EXPECT_EQ(log.Count("std::runtime_error: detached boom"), 1u);
    EXPECT_EQ(log.Count("std::runtime_error: dropped boom"), 1u);
    // One line for each of the two faults and nothing else.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TaskTest, FinishedFaultIsLoggedWhenDroppedUnread) {
    QuietLog quiet;
    LogCapture log;
    {
        Task<> task = ThrowAtOnce();
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_TRUE(log.Lines().empty()) << "someone may still await it";
    }
    // The task had already finished, so its destructor reports the fault right away without a
    // frame.
    EXPECT_EQ(log.Count("std::runtime_error: sync boom"), 1u);
    {
        Task<> read = ThrowAtOnce();
        EXPECT_THROW(read.Result(), std::runtime_error);
    }
    EXPECT_EQ(log.Lines().size(), 1u) << "a fault read through Result() counts as observed";
}

TEST_F(TaskTest, CancellationEndsATaskSilently) {
    QuietLog quiet;
    LogCapture log;
    Task<> owned = CancelAfterFrame();
    // Covers the detached case beside the owned one: a cancellation nobody observes must stay out
    // of the log as well.
    CancelAfterFrame().Forget();
    Frames(2);
    EXPECT_TRUE(owned.IsDone());
    EXPECT_TRUE(owned.IsCanceled());
    EXPECT_FALSE(owned.IsFaulted());
    // Reading the result still throws, so a canceled task can't be mistaken for a successful one.
    EXPECT_THROW(owned.Result(), OperationCanceledException);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TaskTest, DestroyedUnfinishedTaskRunsOnAndFreesItself) {
    // Compared against a starting count, so coroutines alive elsewhere don't matter.
    const size_t live = detail::TaskPromiseBase::LiveCount();
    int before = 0, after = 0;
    { Task<> task = SetAroundFrame(before, after); }
    // The Task object is gone but its coroutine is still suspended, and it frees itself when it
    // finishes in the next frame.
    EXPECT_EQ(detail::TaskPromiseBase::LiveCount(), live + 1);
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(detail::TaskPromiseBase::LiveCount(), live);
}

TEST_F(TaskTest, MisuseThrowsLogicError) {
    int before = 0, after = 0;
    Task<> running = SetAroundFrame(before, after);
    // Asking for the result of an unfinished task throws instead of waiting for it.
    EXPECT_THROW(running.Result(), std::logic_error);
    Task<> empty;
    EXPECT_FALSE(empty.IsDone());
    // Awaiting an empty Task throws inside the awaiting coroutine, where CatchFrom turns the
    // message into its result without a frame.
    Task<std::string> awaitEmpty = CatchFrom(std::move(empty));
    ASSERT_TRUE(awaitEmpty.IsDone());
    EXPECT_NE(awaitEmpty.Result().find("empty Task"), std::string::npos);
}

TEST_F(TaskTest, MoveOnlyResultMovesOut) {
    // The value comes in as a parameter, which is copied into the coroutine frame; a capture would
    // be gone with the temporary lambda before the task resumes.
    Task<std::unique_ptr<int>> task = [](int v) -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(v);
    }(3);
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    // A unique_ptr can't be copied, so Result gives the value away and is read just once here.
    std::unique_ptr<int> value = task.Result();
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 3);
}

}  // namespace
}  // namespace engine
