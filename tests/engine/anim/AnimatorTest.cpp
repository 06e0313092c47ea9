// Clips on scene objects: keyed properties of the object and of children by path, events that call
// registered methods of the object's components, loops and one-shots.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// A receiver as a victory panel would be: counts its calls and what they carried.
class Receiver : public Component {
  public:
    void ShowFinalPanel() { ++shown; }
    void Note(const ClipEvent& e) {
        notes.push_back(e.stringParameter + ":" + std::to_string(e.intParameter));
    }
    int shown = 0;
    std::vector<std::string> notes;
};

class AnimatorTest : public test::UiFixture {
  protected:
    static void SetUpTestSuite() {
        AnimationEvents::Register<Receiver>("ShowFinalPanel", &Receiver::ShowFinalPanel);
        AnimationEvents::Register<Receiver>("Note", &Receiver::Note);
    }

    // Root with a canvas group, a child "Panel/Star" with a rect; the clip scales the root linearly 0 -> 1
    // over 1 s, fades the group in stepped at 0.5 s, moves the star with an ease-in-out Bezier, and calls
    // ShowFinalPanel at 0.75 s.
    AnimationClip Victory(bool loop) {
        AnimationClip clip;
        clip.name = "victory";
        clip.loop = loop;
        clip.curves.push_back({"", ClipProperty::LocalScaleX, {{0, 0, {}}, {1, 1, {}}}});
        Curve stepped{Curve::Kind::Stepped};
        clip.curves.push_back({"", ClipProperty::CanvasGroupAlpha, {{0, 0, stepped}, {0.5f, 1, {}}}});
        Curve bezier{Curve::Kind::Bezier, 1.0f / 3, 0, 2.0f / 3, 1};
        clip.curves.push_back(
            {"Panel/Star", ClipProperty::AnchoredPositionY, {{0, 0, bezier}, {1, 100, {}}}});
        clip.curves.push_back({"Panel/Star", ClipProperty::Active, {{0, 0, stepped}, {0.25f, 1, {}}}});
        clip.events.push_back({0.75f, "ShowFinalPanel"});
        return clip;
    }

    void Build(bool loop) {
        GameObject& root = GameObject::Create("Transition");
        root.AddComponent<CanvasGroup>();
        receiver = &root.AddComponent<Receiver>();
        GameObject& panel = GameObject::Create("Panel", &root.GetTransform());
        star = &GameObject::Create("Star", &panel.GetTransform()).AddComponent<RectTransform>();
        animator = &root.AddComponent<Animator>();
        animator->AddClip(Victory(loop));
    }

    Receiver* receiver = nullptr;
    RectTransform* star = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, CurvesMoveTheObjectAndItsChildrenAtAndBetweenKeys) {
    Build(false);
    ASSERT_TRUE(animator->Play("victory"));
    EXPECT_FALSE(star->GetGameObject().IsActiveSelf());  // sampled at 0 by Play
    animator->Advance(0.25f);
    Transform& root = animator->GetTransform();
    EXPECT_NEAR(root.GetLocalScale().x, 0.25f, 1e-5);
    EXPECT_EQ(root.GetGameObject().GetComponent<CanvasGroup>()->GetAlpha(), 0);  // stepped holds
    EXPECT_NEAR(star->GetAnchoredPosition().y, 15.625f, 1e-3);  // Bezier at a quarter: 0.15625
    EXPECT_TRUE(star->GetGameObject().IsActiveSelf());
    animator->Advance(0.3f);
    EXPECT_EQ(root.GetGameObject().GetComponent<CanvasGroup>()->GetAlpha(), 1);
}

TEST_F(AnimatorTest, OneShotRaisesItsEventOnceThenHoldsTheEndAndStops) {
    Build(false);
    int finished = 0;
    auto handle = animator->onFinished.Add([&](Animator&) { ++finished; });
    animator->SetDefaultClip("victory");
    Frames(40);  // 0.625 s of 1/64 s frames; Start plays the default clip
    EXPECT_EQ(receiver->shown, 0);
    Frames(40);
    EXPECT_EQ(receiver->shown, 1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(animator->GetTransform().GetLocalScale().x, 1, 1e-6);
    animator->onFinished.Remove(handle);
}

TEST_F(AnimatorTest, LoopRaisesItsEventOncePerLoopEvenInOneLongFrame) {
    Build(true);
    animator->Play("victory");
    animator->Advance(2.5f);
    EXPECT_EQ(receiver->shown, 2);
    EXPECT_NEAR(animator->GetTime(), 0.5f, 1e-5);
    animator->Advance(0.3f);
    EXPECT_EQ(receiver->shown, 3);
}

TEST_F(AnimatorTest, EventsCarryTheirParametersAndUnboundOnesAreLogged) {
    Build(false);
    AnimationClip clip;
    clip.name = "talk";
    clip.events = {{0.1f, "Note", "hello", 0, 3}, {0.2f, "Vanish"}};
    animator->AddClip(clip);
    LogCapture log;
    animator->Play("talk");
    animator->Advance(1);
    EXPECT_EQ(receiver->notes, (std::vector<std::string>{"hello:3"}));
    EXPECT_TRUE(log.Contains("animation event 'Vanish' on 'Transition' has no receiver"));
    EXPECT_FALSE(animator->Play("dance"));
    EXPECT_TRUE(log.Contains("no clip 'dance'"));
}

TEST_F(AnimatorTest, ReceiverThatStopsTheClipEndsItsEvents) {
    Build(false);
    AnimationEvents::Register<Animator>("Halt", &Animator::Stop);
    AnimationClip clip;
    clip.name = "halting";
    clip.events = {{0.1f, "Halt"}, {0.1f, "ShowFinalPanel"}};
    animator->AddClip(clip);
    animator->Play("halting");
    animator->Advance(0.5f);
    EXPECT_EQ(receiver->shown, 0);  // raised after the stop in the same frame: dropped
    EXPECT_FALSE(animator->IsPlaying());
}

}  // namespace
}  // namespace engine
