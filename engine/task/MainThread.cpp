#include "engine/task/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/task/detail/ExceptionLog.h"

namespace engine {

namespace {

struct PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;  // main thread only; swapped with pending to keep capacity
};

PostQueue& Queue() {
    static PostQueue queue;
    return queue;
}

// Static initialisation runs on the thread that starts the program; the scheduler rebinds it anyway.
std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};

}  // namespace

void MainThread::Post(std::function<void()> callback) {
    PostQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(callback));
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == mainThreadId.load();
}

void MainThread::BindToCurrentThread() {
    mainThreadId.store(std::this_thread::get_id());
}

void MainThread::Drain() {
    PostQueue& q = Queue();
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return;
        q.running.swap(q.pending);
    }
    for (auto& callback : q.running) {
        try {
            callback();
        } catch (...) {
            detail::LogException(std::current_exception());
        }
    }
    q.running.clear();
}

void MainThread::DiscardPending() {
    PostQueue& q = Queue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
    // Destroyed outside the lock: a callback's captures may post from their destructors.
}

}  // namespace engine
