// The small components screens attach: safe-area fitters, the tall-screen scaler, the render-queue setter,
// the self-destroying object, the canvas lifter, the hide/show listeners, the clock hand and the tooltip.
#include <gtest/gtest.h>

#include <cmath>

#include "FoundationUiFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/foundation/AutoDestroy.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/CanvasScaleSetter.h"
#include "game/foundation/HideUIListen.h"
#include "game/foundation/HideUISpineListen.h"
#include "game/foundation/IconClockAnimation.h"
#include "game/foundation/RenderQueueSorting.h"
#include "game/foundation/SafeAreaFilter.h"
#include "game/foundation/SafeAreaFilterRoot.h"
#include "game/foundation/ToolTip.h"
#include "game/foundation/ZorvManager.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Fixture for tests that drive one component at a time through frames. Screen size, safe area and
// ZorvManager::Instance are static state, so they outlast a test and have to be put back after it.
class SmallUiComponentsTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    // The size goes back to 540 by 960 because the tests that don't set a size count on it: the
    // safe-area test divides by 960.
    void TearDown() override {
        engine::Screen::SetSafeArea({});
        engine::Screen::SetSize(540, 960);
        // Listeners look the overlay up through this reference when they are enabled. Left set, it
        // would let a later test find an overlay where it expects none.
        ZorvManager::Instance.Reset();
    }
    // Puts the object under a canvas first and then adds the RectTransform, so the component under
    // test meets a finished UI hierarchy when it is attached.
    engine::RectTransform& Widget(const std::string& name) {
        GameObject& g = GameObject::Create(name, &MakeCanvas().GetTransform());
        return g.AddComponent<engine::RectTransform>();
    }
    // Brings equal rotations to one number so they can be compared exactly. For example 270
    // becomes -90, while -90 passes through unchanged because fmod keeps the sign.
    static float ZAngle(const engine::Transform& t) {
        float z = t.GetLocalEulerAngles().z;
        z = std::fmod(z, 360.0f);
        // The limit is 1 and not 0 so that a hand at rest with a tiny positive error, say 0.0001,
        // stays near 0 and rounds to 0 instead of becoming -360.
        if (z > 1) z -= 360;  // report as 0, -90, -180, -270
        return std::round(z);
    }
};

TEST_F(SmallUiComponentsTest, SafeAreaFittersUseTheSafeRectAndItsLowerEdge) {
    // The rect is x, y, width, height, so its top edge lies at 40 + 880 = 920. That gives the root
    // anchors of 40/960 and 920/960, with x spanning the full width.
    engine::Screen::SetSafeArea({0, 40, 540, 880});
    auto& root = Widget("Root");
    root.GetGameObject().AddComponent<SafeAreaFilterRoot>();
    auto& bar = Widget("Bar");
    bar.SetAnchors({0, 0}, {1, 1});
    // The x offset starts at 12 and not 0 so the test can tell a fitter that writes y alone from
    // one that resets the whole vector.
    bar.SetOffsetMax({12, 0});
    bar.GetGameObject().AddComponent<SafeAreaFilter>();
    Step();
    EXPECT_EQ(root.GetAnchorMin(), Vector2(0, 40 / 960.0f));
    EXPECT_EQ(root.GetAnchorMax(), Vector2(1, 920 / 960.0f));
    EXPECT_EQ(bar.GetOffsetMax(), Vector2(12, -40)) << "the lower edge, x kept";
}

TEST_F(SmallUiComponentsTest, OnlyScreensTallerThanOnePointEightSixMatchHalfway) {
    // With a width of 1000 the ratios are 1.86 and 1.87. The first sits on the limit and keeps its
    // match of 1, which shows the comparison is strict; the second gets 0.5.
    for (auto [height, match] : {std::pair{1860, 1.0f}, std::pair{1870, 0.5f}}) {
        engine::Screen::SetSize(1000, height);
        auto& scaler = Widget("Canvas").GetGameObject().AddComponent<engine::CanvasScaler>();
        // Set before the setter is attached, so a result of 1 means the setter left the scaler
        // alone.
        scaler.SetMatchWidthOrHeight(1);
        scaler.GetGameObject().AddComponent<CanvasScaleSetter>();
        Step();
        EXPECT_EQ(scaler.GetMatchWidthOrHeight(), match) << height;
    }
}

TEST_F(SmallUiComponentsTest, TheRenderQueueGoesOnTheRenderersOwnMaterial) {
    auto shared = std::make_shared<engine::Material>();
    auto& renderer = GameObject::Create("Fx").AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    // The queue is assigned after AddComponent but before the first frame, so the component has to
    // apply it when the frame runs, not while it is being added.
    renderer.GetGameObject().AddComponent<RenderQueueSorting>().renderQueue = 3100;
    Step();
    EXPECT_EQ(renderer.GetMaterial().GetRenderQueue(), 3100);
    // Writing to the shared material would move every other renderer that uses it into the new
    // queue, so its own value must stay as it was.
    EXPECT_NE(shared->GetRenderQueue(), 3100);
}

TEST_F(SmallUiComponentsTest, AnAutoDestroyObjectLastsOneSecondOfGameTime) {
    // A Ref turns false once its object is destroyed. A plain reference would dangle after the
    // second group of steps.
    engine::Ref<GameObject> fx = GameObject::Create("Fx");
    fx->AddComponent<AutoDestroy>();
    // Frames run at about sixty a second, so 58 frames end just short of the one-second life and
    // the 5 after them, 63 in all, end just past it.
    Step(58);
    EXPECT_TRUE(fx);
    Step(5);
    EXPECT_FALSE(fx);
}

TEST_F(SmallUiComponentsTest, ALiftedWidgetReturnsToItsAddedCanvasOrderAndCanBeStripped) {
    auto& widget = Widget("Widget");
    auto& lift = widget.GetGameObject().AddComponent<CanvasModify>();
    Step();
    lift.HightLight();
    ASSERT_TRUE(lift.canvas);
    EXPECT_TRUE(lift.canvas->GetOverrideSorting());
    EXPECT_EQ(lift.canvas->GetSortingLayerName(), "Vfx");
    EXPECT_EQ(lift.canvas->GetSortingOrder(), 1);
    // Lowering puts the layer and order back but leaves override sorting on, so the widget keeps
    // sorting by its own canvas at order 0.
    lift.UnHightLight();
    EXPECT_EQ(lift.canvas->GetSortingLayerName(), "Default");
    EXPECT_EQ(lift.canvas->GetSortingOrder(), 0);
    EXPECT_TRUE(lift.canvas->GetOverrideSorting());

    // Changing the layer while lowered replaces the value that the next lowering restores. The
    // lift in between still goes through HightLight, so the set layer has to survive it.
    lift.SetSortingLayer("UI");
    lift.HightLight();
    lift.UnHightLight();
    EXPECT_EQ(lift.canvas->GetSortingLayerName(), "UI") << "a set layer is the one restored";

    // Both the canvas and its raycaster must go, which returns the widget to the canvas above it.
    // They are looked up after a frame has run.
    lift.DissableCanvas();
    Step();
    EXPECT_EQ(widget.GetGameObject().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(widget.GetGameObject().GetComponent<engine::GraphicRaycaster>(), nullptr);
}

TEST_F(SmallUiComponentsTest, ListenersFadeOutAndBackWhenTheOverlayAsks) {
    // The overlay has to exist before the listeners are added, because they subscribe when they
    // are enabled and don't try again later.
    auto& overlay = GameObject::Create("Overlay").AddComponent<ZorvManager>();
    Step();
    auto& widget = Widget("Header");
    widget.GetGameObject().AddComponent<HideUIListen>();
    GameObject& character = Widget("Character").GetGameObject();
    auto& skeleton = character.AddComponent<engine::SkeletonGraphic>();
    character.AddComponent<HideUISpineListen>();

    // No frame runs between the call and the checks below, so the handler itself must add the
    // group and switch interaction off, ahead of the fade.
    overlay.onHideAllUI.Invoke();
    auto* group = widget.GetGameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "a canvas group is added";
    EXPECT_FALSE(group->IsInteractable());
    Step(16);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(skeleton.GetAlpha(), 0) << "the skeleton fades with the UI";
    overlay.onShowAllUI.Invoke();
    // Eight frames fall inside the fade and sixteen are past its end, so this check catches a
    // widget that takes taps while it is still half transparent.
    Step(8);
    EXPECT_FALSE(group->IsInteractable()) << "interactable only when the fade ends";
    Step(8);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    EXPECT_TRUE(group->IsInteractable());
    EXPECT_FLOAT_EQ(skeleton.GetAlpha(), 1);

    // Off, on and off again shows that each enable is matched by a disable. A subscription left
    // over from the second enable would fade the group on the next call.
    widget.GetGameObject().SetActive(false);
    widget.GetGameObject().SetActive(true);
    widget.GetGameObject().SetActive(false);
    overlay.onHideAllUI.Invoke();  // a disabled listener has let go
    // Alpha is read at once and again after sixteen frames, to rule out both a direct write and a
    // fade that starts late.
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    Step(16);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
}

TEST_F(SmallUiComponentsTest, AListenerWithoutAnOverlayNeverSubscribesAndShowWithoutGroupDoesNothing) {
    auto& widget = Widget("Header");
    auto& listener = widget.GetGameObject().AddComponent<HideUIListen>();
    // Showing without an earlier hide finds no canvas group and must not create one.
    listener.ShowAllUI();
    EXPECT_EQ(widget.GetGameObject().GetComponent<engine::CanvasGroup>(), nullptr);
    GameObject& character = Widget("Character").GetGameObject();
    auto& skeleton = character.AddComponent<engine::SkeletonGraphic>();
    character.AddComponent<HideUISpineListen>();
    // Created after the character's listener was enabled, so that listener found no instance to
    // subscribe to.
    auto& overlay = GameObject::Create("Overlay").AddComponent<ZorvManager>();
    Step();
    overlay.onHideAllUI.Invoke();
    // Twenty frames are more than a whole fade takes, so an unchanged alpha means no fade was
    // started.
    Step(20);
    EXPECT_FLOAT_EQ(skeleton.GetAlpha(), 1) << "enabled before the overlay existed: never subscribed";
}

TEST_F(SmallUiComponentsTest, TheClockHandStepsAQuarterTurnBackPerTickAndWrapsAtAFullTurn) {
    auto& icon = Widget("Clock");
    auto& hand = GameObject::Create("Hand", &icon.GetTransform()).GetTransform();
    auto& clock = icon.GetGameObject().AddComponent<IconClockAnimation>();
    clock.clockHand = hand;
    // The first tick sets 0 and the following ones go down by 90. After -270 the next step would
    // be -360, which is written as 0.
    for (float expected : {0.0f, -90.0f, -180.0f, -270.0f, 0.0f}) {
        clock.RunHandClock();
        // Fifteen frames let the hand come to rest before its angle is read.
        Step(15);
        EXPECT_EQ(ZAngle(hand), expected);
    }
    // The field holds the angle for the next tick, not the one on screen: the fifth tick showed 0,
    // so -90 is waiting.
    EXPECT_EQ(clock.zAngle, -90);
}

TEST_F(SmallUiComponentsTest, TheClockLoopRunsOnceInTheComponentsLife) {
    auto& icon = Widget("Clock");
    auto& hand = GameObject::Create("Hand", &icon.GetTransform()).GetTransform();
    auto& clock = icon.GetGameObject().AddComponent<IconClockAnimation>();
    clock.clockHand = hand;
    Step();
    auto loop = clock.StartAnimation();
    // The second call returns a finished task instead of starting another loop, which would turn
    // the hand twice a second.
    auto second = clock.StartAnimation();
    EXPECT_TRUE(second.IsDone());
    Step(15);
    EXPECT_EQ(ZAngle(hand), -90);
    Step(60);
    EXPECT_EQ(ZAngle(hand), -180) << "one tick a second, not two";
    icon.GetGameObject().SetActive(false);
    // Seventy frames are longer than one tick, so the loop has had time to wake, find the icon
    // inactive and end.
    Step(70);
    EXPECT_TRUE(loop.IsDone());
    icon.GetGameObject().SetActive(true);
    auto again = clock.StartAnimation();
    EXPECT_TRUE(again.IsDone());
    // Enabling the icon again doesn't make the loop available again. Seventy frames would have
    // shown at least one tick, yet the hand stays at -180.
    Step(70);
    EXPECT_EQ(ZAngle(hand), -180);
}

TEST_F(SmallUiComponentsTest, ATapHidesTheTooltipOnlyOnceItIsFullyShown) {
    auto& bubble = Widget("Tooltip");
    // The label is never handed to the tooltip, which has to find it below its own object.
    auto& label = GameObject::Create("Text", &bubble.GetTransform()).AddComponent<engine::Text>();
    label.SetText("old");
    auto& tip = bubble.GetGameObject().AddComponent<ToolTip>();
    Step();
    tip.HideToolTip();  // hidden: nothing
    tip.ShowToolTip("Reach level 10");
    EXPECT_EQ(label.GetText(), "Reach level 10");
    // Three frames in, the bubble is still opening, so the tap that follows must be ignored.
    // Otherwise the tap that opened a tooltip could also close it.
    Step(3);
    PointerDown(centre);
    PointerUp(centre);
    EXPECT_TRUE(bubble.GetGameObject().IsActiveSelf());
    Step(20);
    EXPECT_TRUE(tip.isShow);
    tip.ShowToolTip("");
    EXPECT_EQ(label.GetText(), "Reach level 10") << "an empty content keeps the text";
    Step(20);
    // The press alone starts the hiding, with no release needed. isShow drops right away, while
    // the object stays active until the closing animation has run.
    PointerDown(centre);
    EXPECT_FALSE(tip.isShow);
    Step(20);
    EXPECT_FALSE(bubble.GetGameObject().IsActiveSelf());
}

}  // namespace
