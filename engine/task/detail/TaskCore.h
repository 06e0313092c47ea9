#pragma once
// The state one task shares with whoever awaits it: a coroutine's promise or a completion source's core.
// Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine::detail {

class TaskPromiseBase;

enum class TaskState : std::uint8_t { Running, Succeeded, Faulted, Canceled };

// Queues a waiting coroutine for the scheduler's next tick (resumes it at once if no scheduler exists).
// Skips coroutines that a scheduler teardown orphaned.
void ScheduleResume(std::coroutine_handle<> waiter, TaskPromiseBase* waiterPromise);

class TaskCoreBase {
  public:
    bool IsDone() const { return state != TaskState::Running; }

    // Records how the task ended: OperationCanceledException means cancelled, anything else faulted.
    void Fail(std::exception_ptr e);
    // Marks the exception seen (it will not be logged) and rethrows it.
    void RethrowIfFailed() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
    }
    bool HasUnobservedFault() const { return state == TaskState::Faulted && !observed; }

    // The Task object lets go: a finished core is freed, an unfinished one runs on and frees itself.
    virtual void ReleaseByTask() = 0;

    TaskState state = TaskState::Running;
    bool observed = false;
    bool detached = false;  // no Task object refers to it any more
    std::exception_ptr exception;
    std::coroutine_handle<> continuation;            // the one coroutine awaiting this task
    TaskPromiseBase* continuationPromise = nullptr;  // its promise, to skip it once orphaned

  protected:
    virtual ~TaskCoreBase() = default;
};

template <typename T>
class TaskCore : public TaskCoreBase {
  public:
    template <typename U>
    void SetValue(U&& value) {
        result.emplace(std::forward<U>(value));
        state = TaskState::Succeeded;
    }
    // Copies when it can, so a result can be read more than once; a move-only value moves out.
    T TakeResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *result;
        else
            return std::move(*result);
    }

  private:
    std::optional<T> result;
};

template <>
class TaskCore<void> : public TaskCoreBase {
  public:
    void SetValue() { state = TaskState::Succeeded; }
    void TakeResult() { RethrowIfFailed(); }
};

}  // namespace engine::detail
