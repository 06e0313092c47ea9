// The advert buttons: the look chosen when enabled from whether a rewarded advert is available, the
// "no advert" tooltip that a tap opens over 0.2 s and any press closes, and the button that asks at each tap.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/services/BtnWatchAds.h"
#include "game/services/ButtonX2Reward.h"
#include "game/services/WatchAdsButton.h"

namespace {

// Input is reset before and after each test, so a press queued by one cannot reach another.
class AdButtonsTest : public services_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        ServicesFixture::TearDown();
    }
    engine::GameObject& Child(const char* name, engine::GameObject& parent) {
        return engine::GameObject::Create(name, &parent.GetTransform());
    }
    // The press and the release are each followed by a step of their own, so they arrive in
    // separate frames as a real touch would.
    void PressAnywhere() {
        engine::Input::QueuePointerDown({10, 10});
        Step();
        engine::Input::QueuePointerUp({10, 10});
        Step();
    }
    // Built on the fixture's loop, so the same Step calls that run the components also deliver the
    // queued presses.
    engine::InputSystem input{loop, nullptr};
};

// Takes one button through four states: enabled without an advert, tooltip open, tooltip closed by
// a press, and enabled again with an advert available.
TEST_F(AdButtonsTest, WatchButtonWithoutAnAdvertOpensItsTooltipAndAnyPressClosesIt) {
    auto& root = engine::GameObject::Create("Watch");
    root.AddComponent<engine::Canvas>();  // the popup's canvas; the tooltip's own is nested in it
    // Kept inactive while the fields are filled, because the look is chosen on enabling and that
    // needs the references in place.
    root.SetActive(false);
    auto& watch = root.AddComponent<WatchAdsButton>();
    watch.placement = TrackingPlacement::free_coin;
    watch.btnEnable = Child("On", root);
    auto& off = Child("Off", root);
    auto& offButton = off.AddComponent<engine::Button>();
    watch.btnDissable = off;
    auto& tip = Child("ToolTip", root);
    tip.AddComponent<engine::Canvas>();
    watch.toolTips = tip.GetTransform();
    watch.toolTipLayer = "PopUp";
    root.SetActive(true);

    EXPECT_FALSE(watch.btnEnable->IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf());
    // Enabling also scales the tooltip down to 0, the size it grows from when it opens.
    EXPECT_EQ(tip.GetTransform().GetLocalScale().x, 0);
    EXPECT_EQ(tip.GetComponent<engine::Canvas>()->GetSortingLayerName(), "PopUp");

    // Invoked directly rather than through a pointer press, so no press is around to close the
    // tooltip that this opens.
    offButton.OnClick().Invoke();
    EXPECT_TRUE(tip.IsActiveSelf());
    // A little more than the 0.2 s of the opening, so the scale has reached exactly 1.
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(tip.GetTransform().GetLocalScale().x, 1);
    // The flag runs against its name: it is false while the tooltip is open and true again once it
    // has closed.
    EXPECT_FALSE(watch.isBtnNoAdsClick) << "open";

    // Made available before the press, so the last check of this block shows that neither the
    // press nor the passing time looks at availability.
    phone.ads->rewardedAvailable = true;
    PressAnywhere();
    StepSeconds(0.25);
    EXPECT_TRUE(watch.isBtnNoAdsClick);
    EXPECT_FALSE(tip.IsActiveSelf());
    EXPECT_TRUE(off.IsActiveSelf()) << "an advert that loads later changes nothing until it is enabled again";

    // Disabling and enabling makes the choice again, this time with an advert.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_TRUE(watch.btnEnable->IsActiveSelf());
    EXPECT_FALSE(off.IsActiveSelf());
}

// Unlike the button above, this one looks for an advert again when its no-advert side is tapped,
// so it can change its look while it stays enabled.
TEST_F(AdButtonsTest, DoubledRewardButtonTurnsBackToTheAdvertButtonOnceAnAdvertHasLoaded) {
    auto& root = engine::GameObject::Create("X2");
    root.SetActive(false);
    auto& x2 = root.AddComponent<ButtonX2Reward>();
    x2.btnX2Reward = Child("X2Button", root);
    auto& noAds = Child("NoAds", root);
    auto& noAdsButton = noAds.AddComponent<engine::Button>();
    x2.btnNoAds = noAds;
    auto& tip = Child("ToolTip", root);
    x2.toolTips = tip.GetTransform();
    root.SetActive(true);

    EXPECT_FALSE(x2.btnX2Reward->IsActiveSelf());
    EXPECT_TRUE(noAds.IsActiveSelf());
    // The child was created without a canvas, so one found here was added by the component.
    const engine::Canvas* canvas = tip.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << "the tooltip gets a canvas of its own, above the popups";
    EXPECT_EQ(canvas->GetSortingLayerName(), "Vfx");
    EXPECT_EQ(canvas->GetSortingOrder(), ButtonX2Reward::tooltipSortingOrder);

    noAdsButton.OnClick().Invoke();
    StepSeconds(0.25);
    // False means that the tooltip is open, as no advert was available at this tap.
    EXPECT_FALSE(x2.isBtnNoAdsClick);

    phone.ads->rewardedAvailable = true;
    // The same tap as before now finds an advert and swaps the two objects at once, without a step
    // in between.
    noAdsButton.OnClick().Invoke();
    EXPECT_TRUE(x2.btnX2Reward->IsActiveSelf());
    EXPECT_FALSE(noAds.IsActiveSelf());
}

// One button serves both cases, and what a tap does depends on availability at that moment.
TEST_F(AdButtonsTest, WatchAdsClickShowsTheTooltipWithoutAnAdvertAndRunsTheWatchActionWithOne) {
    auto& root = engine::GameObject::Create("BtnWatchAds");
    auto& button = root.AddComponent<engine::Button>();
    auto& tipObject = Child("ToolTip", root);
    auto& text = Child("Text", tipObject).AddComponent<engine::Text>();
    text.SetText("No ads available, please try again later");
    auto& tip = tipObject.AddComponent<ToolTip>();
    // Starts hidden, so the tap itself has to bring the tooltip up.
    tipObject.SetActive(false);
    auto& watch = root.AddComponent<BtnWatchAds>();
    watch.watchAdsBtn = button;
    watch.toolTip = tip;
    int watched = 0;
    (void)watch.OnWatchAdsClick.Add([&] { ++watched; });
    // Lets the components start before the first tap, which is invoked by hand and would do
    // nothing if no listener were attached yet.
    Step(2);

    button.OnClick().Invoke();
    StepSeconds(0.4);
    EXPECT_TRUE(tip.isShow);
    EXPECT_EQ(text.GetText(), "No ads available, please try again later") << "its own text stays";
    EXPECT_EQ(watched, 0);

    phone.ads->rewardedAvailable = true;
    button.OnClick().Invoke();
    // The action runs inside the tap: no step separates the click from this check.
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(tip.isShow) << "the tooltip goes as the advert starts";
}

}  // namespace
