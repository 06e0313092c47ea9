// WhenAll: waits for every task, then reports the first fault in list order or a cancellation.
#include "engine/task/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"

namespace engine {
namespace {

using WhenAllTest = testing::TaskFixture;

// Suspends once per frame asked for, then counts itself in done. With frames at 0 the loop is
// skipped, so it finishes within the call. done is a reference held across suspensions and must
// outlive the task.
Task<> After(int frames, int& done) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++done;
}

// message is taken by value so that the coroutine keeps its own string; a reference to the
// caller's temporary would dangle after the first suspension.
Task<> FailAfter(int frames, std::string message) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CancelAfter(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw OperationCanceledException();
}

TEST_F(WhenAllTest, CompletesWhenTheLastTaskDoes) {
    int done = 0;
    std::vector<Task<>> tasks;
    tasks.push_back(After(3, done));
    tasks.push_back(After(1, done));
    tasks.push_back(After(0, done));
    Task<> all = WhenAll(std::move(tasks));
    // Tasks run from the moment they are called: After(0) has counted itself before any frame has
    // passed.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(FramesUntil([&] { return all.IsDone(); }), 3);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(all.IsFaulted());
}

TEST_F(WhenAllTest, FaultedTaskFaultsItAfterTheOthersFinish) {
    Log::SetQuiet(true);
    LogCapture log;
    int done = 0;
    Task<> all = WhenAll(After(4, done), FailAfter(1, "first"), FailAfter(2, "second"), CancelAfter(1));
    // Both faults and the cancellation are in by frame 2, while After(4) holds the result back
    // until frame 4. The fault then outranks the cancellation.
    Frames(3);
    EXPECT_FALSE(all.IsDone()) << "it still waits for the slowest";
    Frames(1);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(done, 1);
    try {
        all.Result();
        ADD_FAILURE() << "expected the first fault";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "first");
    }
    // Lets go of the faulted task before the log is read, so a complaint made on release would be
    // captured too.
    all = Task<>();
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Lines().empty()) << "every fault was observed by WhenAll or Result()";
}

TEST_F(WhenAllTest, CancelledWithoutFaultsEndsCanceled) {
    int done = 0;
    Task<> all = WhenAll(After(1, done), CancelAfter(2));
    Frames(2);
    EXPECT_TRUE(all.IsCanceled());
}

TEST_F(WhenAllTest, EmptyListCompletesAtOnce) {
    Task<> all = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(all.IsDone());
}

}  // namespace
}  // namespace engine
