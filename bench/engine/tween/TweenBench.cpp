// The frame cost of many running tweens. The target: a frame of 10,000 updating components plus 10,000
// running tweens within 2 ms; the components are measured in the scene benchmark, the tweens here.
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Local-position tweens on as many objects, each looping for good so every frame does full work.
void BM_TweensPhaseOf10kLocalMoves(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    TweenRunner runner(loop, &scenes, 16384);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("mover").GetTransform();
        Tweens::LocalMove(t, {1, 2, static_cast<float>(i % 7)}, 1.0f + (i % 5) * 0.1f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    loop.RunFrame();  // a frame with a real delta: every tween has started
    for (auto _ : state) runner.Update();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweensPhaseOf10kLocalMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The whole frame with the same tweens: scene update (no components besides transforms) plus tweens.
void BM_FrameOf10kLocalMoves(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    TweenRunner runner(loop, &scenes, 16384);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("mover").GetTransform();
        Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOf10kLocalMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Value tweens through setters, as the UI modules make them (alpha, fill, sizes).
void BM_TweensPhaseOf10kValueTweens(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    TweenRunner runner(loop, &scenes, 16384);
    const int count = static_cast<int>(state.range(0));
    GameObject& owner = GameObject::Create("owner");
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Tweens::To(
            owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    loop.RunFrame();
    for (auto _ : state) runner.Update();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweensPhaseOf10kValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: the pool's reuse path.
void BM_StartAndKillTween(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    TweenRunner runner(loop, &scenes);
    Transform& t = GameObject::Create("mover").GetTransform();
    for (auto _ : state) Tweens::LocalMoveX(t, 1, 1.0f).Kill();
}
BENCHMARK(BM_StartAndKillTween);

}  // namespace
