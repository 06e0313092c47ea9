// The frame cost of many updating components, the hot path of every scene.
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

// Measures two costs: a frame in which each object's component moves it a little, and resolving a
// Ref to a live object. The frame benchmark runs one frame before timing, so the first-frame work
// stays out of the figures. The Ref benchmark runs no frames at all.
class Spinner : public Component {
  protected:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.GetLocalPosition() + Vector3{0.001f, 0, 0});
    }
};

void BM_FrameOf10kUpdatingComponents(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("spinner").AddComponent<Spinner>();
    loop.RunFrame();  // Start
    for (auto _ : state) loop.RunFrame();
    // Counts component updates as items, so the reported rate is per component, not per frame.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOf10kUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    ManualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    Ref<GameObject> ref(GameObject::Create("target"));
    for (auto _ : state) benchmark::DoNotOptimize(ref.Get());
}
BENCHMARK(BM_RefResolve);

}  // namespace
