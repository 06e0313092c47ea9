#pragma once
// Lets a test wait, with a generous bound, for callbacks that arrive on a service's worker thread.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::test {

class WaitGroup {
  public:
    void Arrive() {
        {
            std::lock_guard lock(mutex);
            ++count;
            lastThread = std::this_thread::get_id();
        }
        wake.notify_all();
    }
    // True when at least n arrivals happened within the bound.
    bool WaitFor(int n, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, bound, [&] { return count >= n; });
    }
    int Count() {
        std::lock_guard lock(mutex);
        return count;
    }
    std::thread::id LastThread() {
        std::lock_guard lock(mutex);
        return lastThread;
    }

  private:
    std::mutex mutex;
    std::condition_variable wake;
    int count = 0;
    std::thread::id lastThread;
};

}  // namespace platform::test
