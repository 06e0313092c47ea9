#include "platform/services/ServiceWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool WaitFor(const std::atomic<int>& count, int expected) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count.load() < expected && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return count.load() >= expected;
}

// The worker sleeps until a far job is due while posts grow its queue: under the address sanitizer a wait
// that still read the far job's time in the old storage would fail here.
TEST(ServiceWorkerTest, PostsWhileTheWorkerWaitsForALaterJobRunInPostOrderAndTheLaterJobWaits) {
    std::atomic<int> ran{0};
    std::mutex orderMutex;
    std::vector<int> order;
    bool farRan = false;
    {
        platform::ServiceWorker worker;
        worker.Post(60.0, [&] { farRan = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 64; ++i)
            worker.Post(0.0, [&, i] {
                std::lock_guard lock(orderMutex);
                order.push_back(i);
                ++ran;
            });
        ASSERT_TRUE(WaitFor(ran, 64));
    }
    EXPECT_FALSE(farRan) << "a job not yet due is dropped with the worker";
    ASSERT_EQ(order.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

}  // namespace
