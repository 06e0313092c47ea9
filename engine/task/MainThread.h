#pragma once
// Brings work from other threads onto the main loop: posts run at the start of the next Tasks phase,
// in posting order. Static; the queue lives for the process, and a TaskScheduler teardown drops posts
// nobody ran.
#include <functional>

namespace engine {

class TaskScheduler;

class MainThread {
  public:
    // Safe from any thread. A throwing callback is logged; the others still run.
    static void Post(std::function<void()> callback);
    // True on the thread that runs the frame loop (the one that built the scheduler).
    static bool IsMainThread();

  private:
    friend class TaskScheduler;
    static void BindToCurrentThread();
    // Runs what was posted before the call; posts made meanwhile wait for the next drain.
    static void Drain();
    static void DiscardPending();
};

}  // namespace engine
