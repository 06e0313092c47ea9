#pragma once
// Owns the lists of suspended tasks and resumes them on the main loop: Tick runs in FramePhase::Tasks,
// first draining MainThread posts, then completions, then the frame waits (next frame, delays, WaitUntil)
// in the order they were made, then ThisTick waits and the completions they lead to, again and again while
// any are left and the tick's budget lasts. One at a time, created and destroyed on the main thread by the
// runtime. Destroying it destroys every suspended task frame without resuming it (owned ones when their Task
// dies).
#include <coroutine>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/task/detail/FrameWait.h"
#include "engine/task/detail/TaskCore.h"
#include "engine/task/detail/WaitLink.h"

namespace engine {

class TaskScheduler {
  public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    static TaskScheduler* Current() { return current; }

    // Adds Tick to the loop's Tasks phase (moving it from a loop installed before).
    void Install(FrameLoop& loop);

    // Resumes the tasks due now. Cost O(waits) plus the work resumed; allocates nothing once the lists have
    // grown.
    void Tick();

    // Wall time a tick keeps resuming ThisTick work (seconds): a share of a 60 Hz frame.
    static constexpr double TickBudget = 0.008;

  private:
    friend class detail::FrameWait;
    friend void detail::ScheduleResume(std::coroutine_handle<>, detail::TaskPromiseBase*);

    struct Ready {
        std::coroutine_handle<> waiter;
        detail::TaskPromiseBase* promise;
    };

    void AddWait(detail::FrameWait& wait) { waits.PushBack(wait); }
    void AddThisTick(detail::FrameWait& wait) { thisTick.PushBack(wait); }
    void RunReady();

    detail::WaitList waits;
    detail::WaitList ticking;   // this tick's waits not yet looked at
    detail::WaitList thisTick;  // ThisTick waits, resumed in order
    std::vector<Ready> ready;   // completions from TaskCompletionSource, resumed in the next tick
    FrameLoop* loop = nullptr;
    FrameLoop::HookId hook = 0;
    bool inTick = false;
    static inline TaskScheduler* current = nullptr;
};

}  // namespace engine
