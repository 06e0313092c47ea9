// Animating skeletons in the world and on a canvas allocate nothing frame after frame once warmed up,
// loops, events and attachment swaps included.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

class SkeletonSteadyFrame : public test::UiFixture {};

TEST_F(SkeletonSteadyFrame, ThreeHundredFramesAllocateNothing) {
    auto data = test::LoadRig();
    int events = 0;
    GameObject& world = GameObject::Create("World");
    auto& anim = world.AddComponent<SkeletonAnimation>();
    anim.SetSkeletonData(data);
    anim.GetSkeleton()->SetSkin("red");
    auto pulse = anim.GetState()->SetAnimation(0, "pulse", true);
    pulse->onEvent = [&](TrackEntry&, const SkeletonEvent&) { ++events; };
    anim.GetState()->SetAnimation(1, "swing", true);

    Canvas& canvas = MakeCanvas();
    auto& graphic = MakeRect("Ui", canvas.GetTransform()).GetGameObject().AddComponent<SkeletonGraphic>();
    graphic.SetSkeletonData(data);
    graphic.GetState()->SetAnimation(0, "swing", true);
    Frames(70);  // a full loop of each, so every buffer has its size

    const int eventsBefore = events;
    const std::size_t before = test::AllocationCount();
    Frames(300);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_GE(events - eventsBefore, 4);  // 4.7 s of a 1 s loop: the event path ran while counting
}

}  // namespace
}  // namespace engine
