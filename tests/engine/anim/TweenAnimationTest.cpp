// The tween set up as data: starts by itself or on Play, pauses and resumes where it was.
#include "engine/anim/TweenAnimation.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class TweenAnimationTest : public test::UiFixture {
  protected:
    TweenRunner tweens{loop, &scenes};
};

TEST_F(TweenAnimationTest, PlaysPausesAndResumesFromWhereItStopped) {
    GameObject& icon = GameObject::Create("Magnet");
    auto& anim = icon.AddComponent<TweenAnimation>();
    anim.SetDef({.type = TweenAnimationType::LocalMove,
                 .to = {0, 2, 0},
                 .duration = 1,
                 .ease = Ease::Linear,
                 .autoPlay = false});
    // Enough frames for the component to start; a tween that ignored autoPlay = false would have
    // lifted y by now.
    Frames(8);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(icon.GetTransform().GetLocalPosition().y, 0);

    anim.Play();
    Frames(32);  // half a second
    const float halfway = icon.GetTransform().GetLocalPosition().y;
    EXPECT_NEAR(halfway, 1, 0.05f);
    anim.Pause();
    Frames(32);
    // Compared exactly, because a paused tween must not move the object at all.
    EXPECT_EQ(icon.GetTransform().GetLocalPosition().y, halfway);
    anim.Play();
    // Half the way, 32 frames, is left. A Play that began again from y = 0 would reach only 40/64
    // * 2 = 1.25, so arriving at 2 proves the resume.
    Frames(40);
    EXPECT_NEAR(icon.GetTransform().GetLocalPosition().y, 2, 1e-4);
}

TEST_F(TweenAnimationTest, AutoPlayStartsItAndYoyoLoopsRunWithoutEnd) {
    GameObject& g = GameObject::Create("Glow");
    auto& group = g.AddComponent<CanvasGroup>();
    group.SetAlpha(0);
    auto& anim = g.AddComponent<TweenAnimation>();
    // Fade takes its target alpha from the x of .to; y and z play no part in what is checked here.
    anim.SetDef({.type = TweenAnimationType::Fade,
                 .to = {1, 0, 0},
                 .duration = 0.5f,
                 .ease = Ease::Linear,
                 .loops = -1,
                 .loopType = LoopType::Yoyo});
    Frames(33);  // Start, then half a second
    EXPECT_NEAR(group.GetAlpha(), 1, 0.05f);
    Frames(32);  // back again
    EXPECT_NEAR(group.GetAlpha(), 0, 0.05f);
    // Two half-second passes are over by now; with loops at -1 the tween goes on instead of
    // finishing.
    EXPECT_TRUE(anim.IsPlaying());
}

TEST_F(TweenAnimationTest, RelativeMoveAddsToTheStart) {
    GameObject& g = GameObject::Create("Fan");
    g.GetTransform().SetLocalPosition({1, 1, 1});
    auto& anim = g.AddComponent<TweenAnimation>();
    // The end is start plus .to, so z goes from 1 to 1.5, where an absolute move would end at 0.5.
    // The quarter second is 16 frames, and autoPlay is left at its default, which starts the tween
    // without a call to Play.
    anim.SetDef(
        {.type = TweenAnimationType::LocalMove, .to = {0, 0, 0.5f}, .duration = 0.25f, .relative = true});
    Frames(20);
    EXPECT_NEAR(g.GetTransform().GetLocalPosition().z, 1.5f, 1e-4);
}

}  // namespace
}  // namespace engine
