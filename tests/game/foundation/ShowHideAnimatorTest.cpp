// The show/hide animator's channels beyond the first button preset: rotation, fade, shake, the display
// time, the shown state on enabling, and that a request stops only the animator's own tweens.
#include "game/foundation/ShowHideAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FoundationUiFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/JumpInOutCustom.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class ShowHideAnimatorTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        canvas = &MakeCanvas();
    }
    // The type parameter lets a test build a derived animator such as JumpInOutCustom. The Step
    // gives the new component a frame before the test uses it.
    template <typename A = ShowHideAnimator>
    A& Make() {
        engine::UiImage& image = MakeImage("Panel", canvas->GetTransform());
        auto& a = image.GetGameObject().AddComponent<A>();
        Step();
        return a;
    }
    // Maps angles above 180 to negative ones, so a turn of -10 that is reported as 350 can be
    // compared with a limit on either side of zero.
    static float ZAngle(const engine::Transform& t) {
        float z = t.GetLocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(ShowHideAnimatorTest, SecondPresetHidesToHalfSizeTurnedWithinFifteenDegreesAndShowsUpright) {
    engine::Random::Seed(7);
    auto& a = Make<JumpInOutCustom>();
    a.SetSimple2Anim();
    engine::Transform& t = a.GetTransform();
    bool turned = false;
    // One random angle may fall close to zero, so the turn only has to exceed half a degree in one
    // of the four rounds.
    for (int round = 0; round < 4; ++round) {
        a.Hide();
        Step(13);
        ASSERT_TRUE(a.IsHidden());
        EXPECT_NEAR(t.GetLocalScale().x, 0.5f, 1e-4f);
        EXPECT_LE(std::fabs(ZAngle(t)), 15.0f + 1e-3f);
        turned |= std::fabs(ZAngle(t)) > 0.5f;
        a.Show();
        Step(61);
        ASSERT_TRUE(a.IsShown());
        EXPECT_NEAR(t.GetLocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(ZAngle(t), 0.0f, 1e-3f);
    }
    EXPECT_TRUE(turned) << "the hide angle is drawn at random";
}

TEST_F(ShowHideAnimatorTest, DisplayTimeHidesAfterTheShowAndTheFadeFollowsTheCanvasGroup) {
    auto& a = Make();
    auto& group = a.GetGameObject().AddComponent<engine::CanvasGroup>();
    a.settings.fadeEnabled = true;
    a.settings.showDuration = 0.25f;
    a.settings.hideDuration = 0.25f;
    // Counted from the end of the show: 0.25 to show, 0.5 on display, 0.25 to hide. The checks
    // after 16 and 36 frames both fall before the hide has finished.
    a.settings.displayTime = 0.5f;
    a.SetHidden();
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
    a.Show();
    Step(16);
    EXPECT_TRUE(a.IsShown());
    EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);
    Step(20);
    EXPECT_TRUE(a.IsShown()) << "still within its display time";
    ASSERT_TRUE(StepUntil([&] { return a.IsHidden(); }, 40));
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
    // Scaling stays on beside the fade, so both channels must reach zero.
    EXPECT_FLOAT_EQ(a.GetTransform().GetLocalScale().x, 0.0f);
}

TEST_F(ShowHideAnimatorTest, EnablingShowsAtOnceUnlessSwitchedOff) {
    auto& a = Make();
    a.SetHidden();
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_TRUE(a.IsShown());
    EXPECT_FLOAT_EQ(a.GetTransform().GetLocalScale().x, 1.0f);

    // With this off, enabling leaves the state as it was, here hidden.
    a.settings.shownOnEnable = false;
    a.SetHidden();
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_TRUE(a.IsHidden());
}

TEST_F(ShowHideAnimatorTest, ShakeJittersAndSettlesBackOnItsPlaceEvenWhenCutShort) {
    engine::Random::Seed(3);
    auto& a = Make();
    // Leaves the shake as the only channel under test, so the position alone tells what happened.
    a.settings.scaleEnabled = false;
    a.settings.shakeEnabled = true;
    a.settings.shakeStrength = 20;
    a.settings.showDuration = 0.5f;
    engine::Transform& t = a.GetTransform();
    const Vector3 home = t.GetLocalPosition();
    a.Show();
    float farthest = 0;
    // Samples while the shake is still running; once it has settled the distance would be zero.
    // The strength of 20 is the limit in any direction.
    for (int i = 0; i < 15; ++i) {
        Step();
        farthest = std::max(farthest, Vector3::Distance(t.GetLocalPosition(), home));
    }
    EXPECT_GT(farthest, 5.0f);
    EXPECT_LE(farthest, 20.0f + 1e-3f);
    // The second shake starts while the panel is off its place. Taking that displaced position as
    // the new home would leave the panel shifted for good.
    a.Hide();  // cuts the shake short and shakes again
    Step(40);
    EXPECT_LT(Vector3::Distance(t.GetLocalPosition(), home), 1e-4f);
}

TEST_F(ShowHideAnimatorTest, ARequestStopsOnlyTheAnimatorsOwnTweens) {
    auto& a = Make();
    a.settings.hideDuration = 0.2f;
    engine::Transform& t = a.GetTransform();
    engine::Tweens::LocalMoveX(t, 300, 0.5f).SetEase(engine::Ease::Linear);
    Step(3);
    // Two requests in one frame, each stopping what the animator had running. If they stopped
    // every tween on the transform, the move would end after its first 3 frames, well short of
    // 300.
    a.Hide();
    a.Show();
    Step(40);
    EXPECT_NEAR(t.GetLocalPosition().x, 300.0f, 1e-3f) << "someone else's move runs on";
}

}  // namespace
