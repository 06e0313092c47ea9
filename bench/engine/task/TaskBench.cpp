// Cost of resuming tasks on the frame loop: 10,000 tasks each awaiting NextFrame in a loop, one frame per
// iteration, so every iteration resumes all of them once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/task/Awaitables.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"

namespace {

using namespace engine;

Task<> EveryFrame(CancellationToken token, long& resumes) {
    for (;;) {
        co_await NextFrame(token);
        ++resumes;
    }
}

Task<> Waiting(int ms, CancellationToken token) {
    co_await Delay(ms, token);
}

void BM_ResumeOnNextFrame(benchmark::State& state) {
    const int taskCount = static_cast<int>(state.range(0));
    ManualClock clock;
    FrameLoop loop(clock);
    TaskScheduler scheduler;
    scheduler.Install(loop);
    CancellationTokenSource stop;
    long resumes = 0;
    std::vector<Task<>> tasks;
    tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) tasks.push_back(EveryFrame(stop.Token(), resumes));
    loop.RunFrame();
    resumes = 0;

    for (auto _ : state) loop.RunFrame();

    state.SetItemsProcessed(resumes);
    // Seconds per resume: the figure reads in ns ("11n" = 11 ns).
    state.counters["per_resume"] = benchmark::Counter(
        static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stop.Cancel();
    loop.RunFrame();
}
BENCHMARK(BM_ResumeOnNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with 10,000 delays that are not yet due: the price of the per-tick scan.
void BM_ScanPendingDelays(benchmark::State& state) {
    const int taskCount = static_cast<int>(state.range(0));
    ManualClock clock;
    FrameLoop loop(clock);
    TaskScheduler scheduler;
    scheduler.Install(loop);
    CancellationTokenSource stop;
    std::vector<Task<>> tasks;
    tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) tasks.push_back(Waiting(1000 * 1000 * 1000, stop.Token()));
    loop.RunFrame();

    for (auto _ : state) loop.RunFrame();

    state.SetItemsProcessed(static_cast<long>(state.iterations()) * taskCount);
    stop.Cancel();
    loop.RunFrame();
}
BENCHMARK(BM_ScanPendingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
