// UI tween shortcuts move the UI values through the tween runner and die with their component.
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Runs tweens on one image's components over frames of 1/64 s, so a duration turns into a whole
// number of frames and the end values can be compared exactly. The runner is built on the
// fixture's loop and scene manager, which exist before it and outlive it.
class UiTweensTest : public test::UiFixture {
  protected:
    TweenRunner runner{loop, &scenes};
};

TEST_F(UiTweensTest, FadesMovesAndFillsReachTheirEndsAndKillByComponentStopsThem) {
    Canvas& canvas = MakeCanvas();
    UiImage& image = MakeImage("bar", canvas.GetTransform());
    auto& group = image.GetGameObject().AddComponent<CanvasGroup>();
    UiTweens::Fade(group, 0, 0.5f);
    UiTweens::Fade(image, 0.25f, 0.5f);
    UiTweens::AnchorPosX(image.GetRectTransform(), 300, 0.5f);
    UiTweens::FillAmount(image, 0.5f, 0.5f).SetEase(Ease::Linear);
    // 16 frames are 0.25 s, half the tween: the linear fill has gone from 1 to 0.75 on its way to
    // 0.5.
    Frames(16);
    EXPECT_GT(group.GetAlpha(), 0);
    EXPECT_NEAR(image.GetFillAmount(), 0.75f, 0.02f);
    Frames(32);
    EXPECT_EQ(group.GetAlpha(), 0);
    EXPECT_EQ(image.GetAlpha(), 0.25f);
    EXPECT_EQ(image.GetRectTransform().GetAnchoredPosition(), (Vector2{300, 0}));  // y untouched
    EXPECT_EQ(image.GetFillAmount(), 0.5f);

    UiTweens::SizeDelta(image.GetRectTransform(), {400, 400}, 1);
    Frames(8);
    // The earlier position tween on this rectangle has already finished, so only the size tween is
    // left to be counted.
    EXPECT_EQ(Tweens::Kill(image.GetRectTransform()), 1);
    const Vector2 stopped = image.GetRectTransform().GetSizeDelta();
    Frames(64);
    EXPECT_EQ(image.GetRectTransform().GetSizeDelta(), stopped);
}

}  // namespace
}  // namespace engine
