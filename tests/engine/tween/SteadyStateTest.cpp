// A game's steady state: many tweens of every kind running for good must not allocate per frame.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

class SteadyStateTest : public test::TweenFixture {};

TEST_F(SteadyStateTest, EndlessTweensAndSequencesAllocateNothingPerFrame) {
    float value = 0;
    int calls = 0;
    for (int i = 0; i < 200; ++i) {
        Transform& t = MakeObject();
        Tweens::LocalMove(t, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotateBy(t, {0, 0, 90}, 0.3f).SetLoops(-1);
        Tweens::Jump(t, {3, 0, 0}, 1, 2, 0.7f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Path(t, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.4f).SetLoops(-1);
        Tweens::To(
            t, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::OutElastic);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Scale(t, 2, 0.2f))
            .AppendCallback([&] { ++calls; })
            .Append(Tweens::Scale(t, 1, 0.2f));
        s.SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    Frames(10);  // every tween started, every buffer at its size
    const std::size_t before = test::AllocationCount();
    Frames(300);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_GT(calls, 200 * 5);  // the sequences did loop meanwhile (yoyo ones call going forwards only)
}

}  // namespace
}  // namespace engine
