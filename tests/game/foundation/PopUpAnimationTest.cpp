// The popup show and close: the body's pop, the backdrop's fade and button, the close flag at the end of
// the close, and one close per request however fast the taps come.
#include "game/foundation/PopUpAnimation.h"

#include <gtest/gtest.h>

#include "PopUpFixture.h"
#include "game/foundation/BasePopUp.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Adds to PopUpFixture a way to open a template directly in the scene, without the asset system.
// The address flag can still be set, because it decides how a closing popup is disposed of.
class PopUpAnimationTest : public foundation_test::PopUpFixture {
  protected:
    PopUpAnimation& Open(bool byAddress) {
        GameObject& g = scenes.Attach(BuildPopUp("Popup", byAddress));
        return *g.GetComponent<PopUpAnimation>();
    }
    static float BodyScale(PopUpAnimation& p) { return p.puMain->GetTransform().GetLocalScale().x; }
};

TEST_F(PopUpAnimationTest, TheBodyPopsPastFullSizeAndTheBackdropButtonWaitsForIt) {
    PopUpAnimation& popup = Open(false);
    // Checked before any frame has run: the start scale is set as the popup becomes active.
    EXPECT_FLOAT_EQ(BodyScale(popup), 0.98f);
    ASSERT_NE(popup.GetBackgroundButton(), nullptr);
    EXPECT_FALSE(popup.GetBackgroundButton()->IsEnabled());
    float peak = 0;
    // Fifteen frames are 0.25 s, the length of the pop. The peak lies in the middle, so it is
    // collected frame by frame.
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        peak = std::max(peak, BodyScale(popup));
    }
    // With overshoot 20 the out-back curve peaks at about 3.69 times its range. The body grows
    // from 0.98 to 1, so the peak is 0.98 + 0.02 * 3.69, about 1.054.
    EXPECT_NEAR(peak, 1.054f, 0.01f) << "out-back with overshoot 20";
    EXPECT_FLOAT_EQ(BodyScale(popup), 1.0f);
    EXPECT_NEAR(popup.background->GetAlpha(), 0.85f, 1e-4f);
    // The backdrop's button comes on one frame after the pop has ended, so a tap cannot close a
    // popup that is still opening.
    Step();
    EXPECT_TRUE(popup.GetBackgroundButton()->IsEnabled());
}

TEST_F(PopUpAnimationTest, TwoQuickClosesCloseOnceRaiseTheFlagOnceAndDisposeOnce) {
    PopUpAnimation& popup = Open(false);
    Step(20);
    // Lowered by hand so that the close under test is what raises it.
    manager->IsPopUpCloseHandle = false;
    int actions = 0;
    popup.ClosePopUp(true, [&] {
        ++actions;
        EXPECT_TRUE(manager->IsPopUpCloseHandle) << "the flag is up when the action runs";
    });
    // Comes while the first close is still running, so it is dropped together with its action; the
    // count of 1 below shows that.
    popup.ClosePopUp(true, [&] { ++actions; });
    EXPECT_FALSE(popup.puMain->IsActiveSelf()) << "the body goes at once";
    Step(2);
    EXPECT_FALSE(manager->IsPopUpCloseHandle) << "the flag waits for the fade";
    Step(6);
    EXPECT_TRUE(manager->IsPopUpCloseHandle);
    EXPECT_EQ(actions, 1);
    Step();
    // Live also counts inactive popups, so 0 means destroyed and not just hidden.
    EXPECT_EQ(Live(), 0u);
}

TEST_F(PopUpAnimationTest, ACloseTapThroughTheEventSystemReleasesAPopupMadeByAddress) {
    Register("Assets/ZorvResources/UI/Test/Popup.prefab", "ByAddress");
    auto made = AddressablesManager::InstantiateGameObject("Assets/ZorvResources/UI/Test/Popup.prefab");
    ASSERT_TRUE(StepUntil([&] { return made.IsDone(); }));
    Ref<GameObject> instance = made.Result();
    // One instance is on the asset system's books, so the 0 at the end proves that the close gave
    // it back.
    ASSERT_EQ(assets->InstanceCount(), 1u);
    Step(20);
    Tap(ToScreen(kCloseButton));
    // The first tap hides the body and its close button at once, so this one no longer finds the
    // button; either way the instance must be released just once.
    Tap(ToScreen(kCloseButton));
    Step(10);
    EXPECT_FALSE(instance);
    EXPECT_EQ(assets->InstanceCount(), 0u) << "released through the asset system, not just destroyed";
}

TEST_F(PopUpAnimationTest, ACloseWithoutDestroyKeepsThePopupForAShowFromTransparentBlack) {
    PopUpAnimation& popup = Open(false);
    Step(20);
    Tap(centre + engine::Vector2{0, 400});  // the backdrop, outside the body
    Step(10);
    GameObject& root = popup.GetGameObject();
    ASSERT_FALSE(root.IsActiveSelf());
    EXPECT_EQ(popup.background->GetColor(), engine::Color(0, 0, 0, 0));
    EXPECT_FALSE(popup.GetBackgroundButton()->IsEnabled());

    root.SetActive(true);
    // The scale is back at its start value as soon as the popup is activated, before a frame runs.
    EXPECT_FLOAT_EQ(BodyScale(popup), 0.98f);
    Step();
    const engine::Color c = popup.background->GetColor();
    // The sum is zero only if the backdrop is still black, so the fade changes nothing but alpha:
    // one frame in, it is above 0 and below 0.85.
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_GT(c.a, 0.0f);
    EXPECT_LT(c.a, 0.85f);
    EXPECT_FALSE(popup.GetBackgroundButton()->IsEnabled());
    // With the step above this makes 17 frames, one more than the 16 after which the first opening
    // enabled the button.
    Step(16);
    EXPECT_TRUE(popup.GetBackgroundButton()->IsEnabled());
}

TEST_F(PopUpAnimationTest, ADestroyedPopupWithoutAddressIsDestroyedDirectly) {
    PopUpAnimation& popup = Open(false);
    // A Ref becomes empty when its object is destroyed, so it can be tested after the popup is
    // gone.
    Ref<GameObject> root = popup.GetGameObject();
    Step(20);
    popup.ClosePopUp(true);
    Step(10);
    EXPECT_FALSE(root);
}

// Fixture for BasePopUp, which gets its parts by hand: a mask, a main body beside it, and the
// close image inside the body so that it scales along.
class BasePopUpTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    BasePopUp& Make() {
        engine::Canvas& canvas = MakeCanvas();
        GameObject& g = GameObject::Create("Chest", &canvas.GetTransform());
        g.AddComponent<engine::RectTransform>();
        auto& p = g.AddComponent<BasePopUp>();
        p.mask = MakeImage("Mask", g.GetTransform());
        p.main = MakeImage("Main", g.GetTransform()).GetGameObject();
        p.btnClose = MakeImage("Close", p.main->GetTransform());
        return p;
    }
};

TEST_F(BasePopUpTest, AHideDuringTheShowIsDroppedWithItsAction) {
    BasePopUp& popup = Make();
    int shown = 0, hidden = 0;
    popup.ShowPopUp([&] { ++shown; });
    EXPECT_EQ(popup.main->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_EQ(popup.mask->GetColor(), engine::Color(0, 0, 0, 0));
    Step(5);
    // Five frames in, the show is still running, so this request is dropped, not queued. The
    // second show right after it is dropped as well, which is why shown stays at 1.
    popup.HidePopup([&] { ++hidden; });
    popup.ShowPopUp([&] { ++shown; });
    ASSERT_TRUE(StepUntil([&] { return !popup.IsAnimating(); }, 60));
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(popup.main->GetTransform().GetLocalScale().x, 1.0f);
    // The mask and close image are given ten more frames after the animating flag drops before
    // their final alpha is checked.
    Step(10);
    EXPECT_NEAR(popup.mask->GetAlpha(), 0.85f, 1e-4f);
    EXPECT_NEAR(popup.btnClose->GetAlpha(), 1.0f, 1e-4f);
    EXPECT_EQ(hidden, 0);

    popup.HidePopup([&] { ++hidden; });
    // Thirty frames are 0.5 s, short of the 0.6 s the hide takes; the action is due after about 36
    // frames, within the 20 more allowed below.
    Step(30);
    EXPECT_TRUE(popup.GetGameObject().IsActiveSelf()) << "the mask fade ends 0.6 s after the start";
    ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 20));
    EXPECT_FALSE(popup.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(popup.IsAnimating());
}

}  // namespace
