#pragma once
// The promise of a Task coroutine. Every live promise is on one list, so a scheduler teardown can find
// and destroy the suspended ones. Main thread only.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "engine/task/detail/ExceptionLog.h"
#include "engine/task/detail/TaskCore.h"

namespace engine {
template <typename T>
class Task;
}

namespace engine::detail {

class TaskPromiseBase {
  public:
    TaskPromiseBase(TaskCoreBase& core, std::coroutine_handle<> frame);
    ~TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // Marks every unfinished task orphaned (it will never resume) and destroys the frames nobody owns;
    // owned ones die with their Task object. Called when the scheduler goes away.
    static void OrphanAll();
    static std::size_t LiveCount();

    bool orphaned = false;

  protected:
    TaskCoreBase& core;
    std::coroutine_handle<> frame;

  private:
    TaskPromiseBase* prevLive = nullptr;
    TaskPromiseBase* nextLive = nullptr;
    static inline TaskPromiseBase* firstLive = nullptr;
};

// Resumes the awaiter by symmetric transfer; a detached task logs an unobserved fault and frees itself.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        Promise& p = handle.promise();
        if (p.continuation) {
            p.continuationPromise = nullptr;
            return std::exchange(p.continuation, {});
        }
        if (p.detached) {
            if (p.HasUnobservedFault()) LogException(p.exception);
            handle.destroy();
        }
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <typename T>
class TaskPromiseCommon : public TaskCore<T>, public TaskPromiseBase {
  public:
    explicit TaskPromiseCommon(std::coroutine_handle<> frame) : TaskPromiseBase(*this, frame) {}

    // Eager: the body runs inside the call up to its first suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { this->Fail(std::current_exception()); }

    void ReleaseByTask() override {
        if (this->IsDone() || orphaned)
            frame.destroy();
        else
            this->detached = true;
    }
};

template <typename T>
class TaskPromise final : public TaskPromiseCommon<T> {
  public:
    TaskPromise() : TaskPromiseCommon<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)) {}
    Task<T> get_return_object() { return Task<T>(static_cast<TaskCore<T>*>(this)); }
    void return_value(T value) { this->SetValue(std::move(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseCommon<void> {
  public:
    TaskPromise() : TaskPromiseCommon<void>(std::coroutine_handle<TaskPromise>::from_promise(*this)) {}
    Task<void> get_return_object();
    void return_void() { SetValue(); }
};

// What `co_await task` suspends on. Only Task coroutines may await: the scheduler must know every waiter.
template <typename T>
class TaskAwaiter {
  public:
    explicit TaskAwaiter(TaskCore<T>* core) : core(core) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    // Destroyed while suspended (teardown): the task must not resume a frame that is gone.
    ~TaskAwaiter() {
        if (waiting && core->continuation == waiting) {
            core->continuation = {};
            core->continuationPromise = nullptr;
        }
    }

    bool await_ready() const { return core->IsDone(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        static_assert(std::is_base_of_v<TaskPromiseBase, Promise>, "only a Task coroutine can await a Task");
        if (core->continuation) throw std::logic_error("a Task is already awaited by another flow");
        core->continuation = handle;
        core->continuationPromise = &handle.promise();
        waiting = handle;
    }
    T await_resume() {
        waiting = {};
        return core->TakeResult();
    }

  private:
    TaskCore<T>* core;
    std::coroutine_handle<> waiting;
};

}  // namespace engine::detail
