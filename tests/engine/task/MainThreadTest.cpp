// MainThread: posts from any thread run on the main thread at the start of the next Tasks phase.
#include "engine/task/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TaskFixture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using MainThreadTest = testing::TaskFixture;

// Posts callbacks and steps the fixture's loop to see on which thread, when and in what order they
// run. Post only queues; the queue is drained in the Tasks phase, after the Update hooks. The
// workers are joined before the frame runs, so a single tick has to drain all 8 x 1000 posts.
TEST_F(MainThreadTest, PostsFromEightThreadsAllRunOnTheMainThreadInTheNextTick) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 1000;
    const std::thread::id mainId = std::this_thread::get_id();
    ASSERT_TRUE(MainThread::IsMainThread());

    std::vector<std::vector<int>> seen(kThreads);  // touched only by callbacks, on the main thread
    int offMain = 0;
    // Written by the workers themselves, so it must be atomic, unlike the state that only
    // callbacks touch.
    std::atomic<bool> workerThinksMain{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop changes it while the worker runs.
        workers.emplace_back([&, t] {
            if (MainThread::IsMainThread()) workerThinksMain = true;
            for (int i = 0; i < kPosts; ++i)
                MainThread::Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId || !MainThread::IsMainThread()) ++offMain;
                    seen[t].push_back(i);
                });
        });
    }
    for (auto& w : workers) w.join();
    for (const auto& s : seen) EXPECT_TRUE(s.empty()) << "nothing runs before the tick";

    Frames(1);
    EXPECT_FALSE(workerThinksMain);
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << "thread " << t;
        // Only the order within one thread is checked; how the threads' posts interleave is left
        // open.
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "one thread's posts keep their order";
    }
}

TEST_F(MainThreadTest, PostsRunBeforeTheTasksPhaseResumesWaitsAndThrowingOnesAreLogged) {
    Log::SetQuiet(true);
    LogCapture log;
    std::vector<int> order;
    MainThread::Post([&] { order.push_back(1); });
    // Sits between two good posts, so the 2 below shows that draining goes on after an exception.
    MainThread::Post([] { throw std::runtime_error("post broke"); });
    MainThread::Post([&] {
        order.push_back(2);
        MainThread::Post([&] { order.push_back(3); });  // posted while draining: next tick
    });
    loop.AddHook(FramePhase::Update, "probe", [&] { order.push_back(0); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    Frames(1);
    // The second frame adds 0 from its Update hook first, then 3 from the nested post.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 3}));
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count("std::runtime_error: post broke"), 1u);
}

}  // namespace
}  // namespace engine
