// One whole frame of the loop with the load a busy scene puts on it: 10,000 updating components and
// 10,000 running tweens, and separately 10,000 tasks resumed in one frame.
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Measures loop frames after one untimed warm-up frame. The first benchmark gives each object a
// component that rewrites its scale and a tween on its position, so scene and tween work fall in
// the same frame. The second runs only coroutines that wait for the next frame. The load stays
// constant because neither the tweens nor the tasks finish.
class Bobber : public Component {
  protected:
    void Update() override {
        Transform& t = GetTransform();
        // A factor of 1 keeps the scale steady over any number of frames while the setter still
        // runs.
        t.SetLocalScale(t.GetLocalScale() * 1.0f);
    }
};

void BM_FrameWith10kComponentsAnd10kTweens(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    TaskScheduler tasks;
    tasks.Install(loop);
    SceneManager scenes(loop);
    TweenRunner tweens(loop, &scenes);
    for (int i = 0; i < 10000; ++i) {
        GameObject& g = GameObject::Create("bobber");
        g.AddComponent<Bobber>();
        Tweens::LocalMove(g.GetTransform(), Vector3{1, 0, 0}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
}
BENCHMARK(BM_FrameWith10kComponentsAnd10kTweens)->Unit(benchmark::kMicrosecond);

// Has no exit: each resume goes straight back to waiting, which makes one resume per frame.
Task<void> Looper() {
    for (;;) co_await NextFrame();
}

void BM_FrameResuming10kTasks(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    TaskScheduler tasks;
    tasks.Install(loop);
    for (int i = 0; i < 10000; ++i) Looper().Forget();
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
}
BENCHMARK(BM_FrameResuming10kTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
