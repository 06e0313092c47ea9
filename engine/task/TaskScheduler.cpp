#include "engine/task/TaskScheduler.h"

#include <cassert>
#include <chrono>

#include "engine/task/MainThread.h"
#include "engine/task/detail/TaskPromise.h"

namespace engine {

TaskScheduler::TaskScheduler() {
    assert(current == nullptr && "one TaskScheduler at a time");
    current = this;
    MainThread::BindToCurrentThread();
}

TaskScheduler::~TaskScheduler() {
    assert(!inTick && "a TaskScheduler cannot be destroyed from inside its own Tick");
    // The loop may already be gone (runtime teardown order); only a live current loop still has our hook.
    if (loop && FrameLoop::Current() == loop) loop->RemoveHook(hook);
    // Unlink first so waits destroyed later (in frames owned by surviving Task objects) touch nothing of
    // ours.
    waits.UnlinkAll();
    ticking.UnlinkAll();
    thisTick.UnlinkAll();
    ready.clear();
    detail::TaskPromiseBase::OrphanAll();
    MainThread::DiscardPending();
    if (current == this) current = nullptr;
}

void TaskScheduler::Install(FrameLoop& frameLoop) {
    if (loop && FrameLoop::Current() == loop) loop->RemoveHook(hook);
    loop = &frameLoop;
    hook = frameLoop.AddHook(FramePhase::Tasks, "TaskScheduler", [this] { Tick(); });
}

void TaskScheduler::Tick() {
    assert(!inTick && "TaskScheduler::Tick is not reentrant");
    inTick = true;
    const auto start = std::chrono::steady_clock::now();
    MainThread::Drain();
    RunReady();
    // Waits made while this tick runs land in `waits`, so none resumes twice in one tick.
    ticking.SpliceAll(waits);
    while (!ticking.IsEmpty()) {
        auto& wait = static_cast<detail::FrameWait&>(*ticking.Front());
        if (wait.IsDue()) {
            wait.Unlink();
            wait.Resume();
        } else {
            waits.PushBack(wait);
        }
    }
    RunReady();
    // Work that became ready resumes in this tick while the budget lasts; the rest waits for the next.
    const auto budget = std::chrono::duration<double>(TickBudget);
    while (!thisTick.IsEmpty() && std::chrono::steady_clock::now() - start < budget) {
        ticking.SpliceAll(thisTick);
        while (!ticking.IsEmpty()) {
            auto& wait = static_cast<detail::FrameWait&>(*ticking.Front());
            wait.IsDue();  // notes a cancelled token, for the resumed co_await to throw
            wait.Unlink();
            wait.Resume();
        }
        RunReady();
    }
    inTick = false;
}

void TaskScheduler::RunReady() {
    // By index: a resumed task may complete sources and queue more.
    for (size_t i = 0; i < ready.size(); ++i) {
        Ready entry = ready[i];
        if (entry.promise && entry.promise->orphaned) continue;
        entry.waiter.resume();
    }
    ready.clear();
}

namespace detail {

void ScheduleResume(std::coroutine_handle<> waiter, TaskPromiseBase* waiterPromise) {
    if (waiterPromise && waiterPromise->orphaned) return;
    if (TaskScheduler* scheduler = TaskScheduler::Current())
        scheduler->ready.push_back({waiter, waiterPromise});
    else
        waiter.resume();
}

}  // namespace detail
}  // namespace engine
