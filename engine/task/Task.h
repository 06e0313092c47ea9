#pragma once
// An awaitable task on the main loop. A Task coroutine starts eagerly: its body runs inside the call up to
// the first suspension, and it resumes only from TaskScheduler::Tick. Move-only.
//
// Lifetime: the Task object owns the coroutine frame. Destroying (or Forget-ing) it before the task
// finishes detaches it: the coroutine runs on and frees itself. A fault nobody observes (detached, or
// dropped after finishing without being awaited or read) is logged once as "<type>: <message>";
// an OperationCanceledException ends the task silently as cancelled. Main thread only.
//
// An awaitable from another module that keeps a Task's coroutine handle must drop it in its destructor:
// a scheduler teardown destroys suspended frames without resuming them.
#include <coroutine>
#include <stdexcept>
#include <utility>

#include "engine/task/detail/TaskCore.h"
#include "engine/task/detail/TaskPromise.h"

namespace engine {

template <typename T = void>
class Task {
  public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task: not done, and awaiting or reading it throws std::logic_error.
    Task() = default;
    explicit Task(detail::TaskCore<T>* core) : core(core) {}
    Task(Task&& other) noexcept : core(std::exchange(other.core, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            core = std::exchange(other.core, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsDone() const { return core && core->IsDone(); }
    bool IsFaulted() const { return core && core->state == detail::TaskState::Faulted; }
    bool IsCanceled() const { return core && core->state == detail::TaskState::Canceled; }

    // The finished task's value; rethrows its exception (which then counts as observed).
    // Throws std::logic_error if it has not finished: co_await it instead.
    T Result() {
        if (!IsDone()) throw std::logic_error("Task::Result read before the task finished; co_await it");
        return core->TakeResult();
    }

    // Lets the task run on by itself; this object becomes empty.
    void Forget() { Release(); }

    // Resumes the awaiter when the task finishes (at once if it has), returning its value or rethrowing.
    detail::TaskAwaiter<T> operator co_await() const {
        if (!core) throw std::logic_error("co_await on an empty Task");
        return detail::TaskAwaiter<T>(core);
    }

  private:
    void Release() {
        detail::TaskCore<T>* c = std::exchange(core, nullptr);
        if (!c) return;
        if (c->IsDone() && c->HasUnobservedFault()) detail::LogException(c->exception);
        c->ReleaseByTask();
    }

    detail::TaskCore<T>* core = nullptr;
};

inline Task<void> detail::TaskPromise<void>::get_return_object() {
    return Task<void>(static_cast<TaskCore<void>*>(this));
}

}  // namespace engine
