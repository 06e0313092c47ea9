#pragma once
// A Task finished by hand: a callback, a button or a service sets its outcome. The awaiting flow resumes in
// the next TaskScheduler tick, never inside the Set call. Task() hands out the one Task, once.
// Move-only, main thread only (from a worker, MainThread::Post the Set). Destroying a source that never
// finished cancels its task, so an awaiting flow ends silently instead of waiting forever.
#include <cassert>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/task/MainThread.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"
#include "engine/task/detail/ExceptionLog.h"
#include "engine/task/detail/TaskCore.h"

namespace engine {

namespace detail {

// Shared by the source and its Task; freed when both let go.
template <typename T>
class SourceCore final : public TaskCore<T> {
  public:
    void ReleaseByTask() override {
        this->detached = true;
        Drop();
    }
    void Drop() {
        if (--refs == 0) delete this;
    }
    // After the outcome is stored: hands it to the awaiter, or logs a fault nobody can see any more.
    void Finished() {
        if (this->continuation) {
            TaskPromiseBase* promise = std::exchange(this->continuationPromise, nullptr);
            ScheduleResume(std::exchange(this->continuation, {}), promise);
        } else if (this->detached && this->HasUnobservedFault()) {
            LogException(this->exception);
        }
    }

    int refs = 1;
};

}  // namespace detail

template <typename T>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : core(new detail::SourceCore<T>()) {}
    TaskCompletionSource(TaskCompletionSource&& other) noexcept : core(std::exchange(other.core, nullptr)) {}
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        if (this != &other) {
            Abandon();
            core = std::exchange(other.core, nullptr);
            taskTaken = std::exchange(other.taskTaken, false);
        }
        return *this;
    }
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    ~TaskCompletionSource() { Abandon(); }

    // The task this source finishes. Throws std::logic_error on a second call: a Task has one owner.
    engine::Task<T> Task() {
        if (!core || taskTaken) throw std::logic_error("TaskCompletionSource::Task() can be taken only once");
        taskTaken = true;
        ++core->refs;
        return engine::Task<T>(core);
    }

    // The Set calls throw std::logic_error once the task has finished; the TrySet calls return false.
    template <typename U = T>
    requires(!std::is_void_v<U>) void SetResult(std::type_identity_t<U> value) {
        if (!TrySetResult(std::move(value))) throw AlreadyFinished();
    }
    template <typename U = T>
    requires std::is_void_v<U>
    void SetResult() {
        if (!TrySetResult()) throw AlreadyFinished();
    }
    void SetException(std::exception_ptr exception) {
        if (!TrySetException(std::move(exception))) throw AlreadyFinished();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) throw AlreadyFinished();
    }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(std::type_identity_t<U> value) {
        if (!CanSet()) return false;
        core->SetValue(std::move(value));
        core->Finished();
        return true;
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (!CanSet()) return false;
        core->SetValue();
        core->Finished();
        return true;
    }
    // A null exception_ptr is a caller's mistake; it is stored as std::invalid_argument so the flow still
    // ends.
    bool TrySetException(std::exception_ptr exception) {
        if (!CanSet()) return false;
        if (!exception)
            exception =
                std::make_exception_ptr(std::invalid_argument("TaskCompletionSource: null exception"));
        core->Fail(std::move(exception));
        core->Finished();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

  private:
    bool CanSet() const {
        assert(MainThreadOnly());
        return core && !core->IsDone();
    }
    static bool MainThreadOnly() { return MainThread::IsMainThread(); }
    static std::logic_error AlreadyFinished() {
        return std::logic_error("TaskCompletionSource already finished its task; use TrySet to race");
    }
    void Abandon() {
        if (!core) return;
        if (!core->IsDone()) TrySetCanceled();
        std::exchange(core, nullptr)->Drop();
    }

    detail::SourceCore<T>* core;
    bool taskTaken = false;
};

}  // namespace engine
