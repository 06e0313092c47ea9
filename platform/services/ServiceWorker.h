#pragma once
// A background thread that runs jobs after a delay in real time: the desktop stand-in for a service's own
// threads, so answers that come from another thread on the phone come from another thread here too.
// Owned by one backend; destroying it drops jobs not yet due and joins the thread, so a backend destroys its
// worker before anything the jobs touch.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ServiceWorker {
  public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Runs job on the worker thread no sooner than delaySeconds from now; jobs due together run in post
    // order.
    void Post(double delaySeconds, std::function<void()> job);

  private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Job> jobs;
    std::uint64_t nextOrder = 0;
    bool stopping = false;
    std::thread thread;  // last: starts after the fields above exist
};

}  // namespace platform
