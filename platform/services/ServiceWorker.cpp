#include "platform/services/ServiceWorker.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace platform {

ServiceWorker::ServiceWorker() : thread([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void ServiceWorker::Post(double delaySeconds, std::function<void()> job) {
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex);
        jobs.push_back({std::chrono::steady_clock::now() + delay, nextOrder++, std::move(job)});
    }
    wake.notify_all();
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (jobs.empty()) {
            wake.wait(lock);
            continue;
        }
        auto next = std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // A copy: the wait reads the time again on waking, when a Post may have moved the jobs.
        const auto due = next->due;
        if (due > std::chrono::steady_clock::now()) {
            wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = std::move(next->run);
        jobs.erase(next);
        lock.unlock();
        // A throwing callback must not end the thread (and with it the program).
        try {
            run();
        } catch (const std::exception& e) {
            engine::Log::Format("Service worker job failed: {}", e.what());
        }
        lock.lock();
    }
}

}  // namespace platform
