// TaskCompletionSource: a task finished by hand resumes its awaiter on the next tick.
#include "engine/task/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/task/OperationCanceledException.h"

namespace engine {
namespace {

using TaskCompletionSourceTest = testing::TaskFixture;

// Finishes tasks by hand and checks what their awaiters see, and when. Setting a source marks its
// own Task done at once, but a coroutine that awaits it resumes only in the next tick, so tests
// run a frame before they read the awaiter. A source hands out its Task once, and the helper
// coroutines take it by value and own it from then on.
Task<int> Plus(Task<int> inner, int add, bool& resumed) {
    int v = co_await inner;
    resumed = true;
    co_return v + add;
}

Task<std::string> Outcome(Task<> inner) {
    try {
        co_await inner;
        co_return "ok";
    } catch (const OperationCanceledException&) {
        // Caught ahead of std::exception, so a cancellation keeps its own answer even if its type
        // derives from that class.
        co_return "canceled";
    } catch (const std::exception& e) {
        co_return e.what();
    }
}

TEST_F(TaskCompletionSourceTest, SetResultFinishesAtOnceAndResumesTheAwaiterInTheNextTick) {
    TaskCompletionSource<int> source;
    bool resumed = false;
    Task<int> awaiter = Plus(source.Task(), 1, resumed);
    // Frames alone must not finish the await; only a set does.
    Frames(2);
    EXPECT_FALSE(awaiter.IsDone());
    source.SetResult(41);
    EXPECT_FALSE(resumed) << "nothing resumes inside SetResult";
    Frames(1);
    ASSERT_TRUE(awaiter.IsDone());
    EXPECT_EQ(awaiter.Result(), 42);
}

TEST_F(TaskCompletionSourceTest, OwnTaskIsDoneAsSoonAsItIsSet) {
    TaskCompletionSource<int> source;
    Task<int> task = source.Task();
    EXPECT_FALSE(task.IsDone());
    source.SetResult(5);
    // No frame has run since the set, so this is the source's own state and not the work of a
    // tick.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 5);
}

TEST_F(TaskCompletionSourceTest, ExceptionAndCancellationReachTheAwaiter) {
    TaskCompletionSource<void> failing, canceling, succeeding;
    Task<std::string> a = Outcome(failing.Task());
    Task<std::string> b = Outcome(canceling.Task());
    Task<std::string> c = Outcome(succeeding.Task());
    failing.SetException(std::make_exception_ptr(std::runtime_error("store closed")));
    canceling.SetCanceled();
    succeeding.SetResult();
    // One tick is enough for all three awaiters, whichever way their source ended.
    Frames(1);
    EXPECT_EQ(a.Result(), "store closed");
    EXPECT_EQ(b.Result(), "canceled");
    EXPECT_EQ(c.Result(), "ok");
}

TEST_F(TaskCompletionSourceTest, SecondSetThrowsAndTrySetReportsFalse) {
    TaskCompletionSource<int> source;
    Task<int> task = source.Task();
    EXPECT_TRUE(source.TrySetResult(1));
    // The first outcome stands: later Try calls report false, plain sets throw, and the task still
    // holds 1 at the end.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);
    EXPECT_EQ(task.Result(), 1);
    EXPECT_THROW(source.Task(), std::logic_error) << "the one Task was already taken";
}

TEST_F(TaskCompletionSourceTest, DestroyedUnsetSourceCancelsItsTaskSilently) {
    Log::SetQuiet(true);
    LogCapture log;
    // Declared outside the block so that the awaiter outlives the source it waits on.
    Task<std::string> awaiter;
    {
        TaskCompletionSource<void> source;
        awaiter = Outcome(source.Task());
    }
    // Destroying the source cancels its task, but the awaiter still needs a tick to resume and
    // catch the cancellation.
    Frames(1);
    Log::SetQuiet(false);
    ASSERT_TRUE(awaiter.IsDone());
    EXPECT_EQ(awaiter.Result(), "canceled");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TaskCompletionSourceTest, FaultSetAfterItsTaskWasDroppedIsLoggedOnce) {
    Log::SetQuiet(true);
    LogCapture log;
    TaskCompletionSource<int> source;
    // Gives up the only handle before there is an outcome, so the later exception has nobody to go
    // to but the log.
    source.Task().Forget();
    source.SetException(std::make_exception_ptr(std::runtime_error("nobody listens")));
    Frames(1);
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count("std::runtime_error: nobody listens"), 1u);
    // The total rules out a second report in different words.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
