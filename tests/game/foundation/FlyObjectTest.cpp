// Fly items: hidden when enabled, the pop-in with its count label, the bent flight that lands on the
// target's x and y with the landing bump and the bounce sound, the Bezier arc, and the bump itself.
#include "game/foundation/FlyObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FoundationUiFixture.h"
#include "ScriptedServices.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteAssets.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Flies items over the shipped assets frame by frame and checks where they land, how long they
// take and what they set off at the target. MakeItem builds an item that hides itself when
// enabled; Show or ShowLikeItem pops it in, and FlytoTarget or FlyToPos moves it. On landing, a
// target with a DestinationOfFlyObject gets a scale bump, while taps and sounds are counted by the
// scripted phone and the counting audio device. The tasks advance only with the frame loop, so the
// tests step until a task is done or a limit is reached.
class FlyObjectTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::AudioAssets::RegisterLoaders();
        engine::SpriteAssets::RegisterLoaders();
        Start();
        // A landing plays its sound and its tap through these two controllers, so they are made
        // before any item flies.
        GameObject& sc = GameObject::Create("SoundController");
        auto& sound = sc.AddComponent<SoundController>();
        sound.sFXAudioSource = engine::Ref<engine::AudioSource>(
            GameObject::Create("SFX", &sc.GetTransform()).AddComponent<engine::AudioSource>());
        GameObject::Create("Vibration").AddComponent<VibrationController>();
    }
    // The event is static; listeners added during one test would otherwise still be registered in
    // the next.
    void TearDown() override { SoundController::onSFXLoopChangeToMute.Clear(); }

    // An item as its template builds one: picture, count label on a child, trail.
    FlyObject& MakeItem(Vector3 at, bool flightsOnly = false) {
        GameObject& g = GameObject::Create("FlyItem");
        // The object stays inactive until its position, flags and child references are set,
        // because enabling it is what hides the item and records oldPos. Enabled earlier, it would
        // save the wrong place and miss flightsOnly.
        g.SetActive(false);
        g.GetTransform().SetPosition(at);
        g.AddComponent<engine::SpriteRenderer>();
        auto& item = g.AddComponent<FlyObject>();
        item.useFlyFuncOnly = flightsOnly;
        item.txtCount = GameObject::Create("Count", &g.GetTransform()).AddComponent<engine::WorldText>();
        item.flyTrail = GameObject::Create("Trail", &g.GetTransform()).AddComponent<engine::ParticleSystem>();
        g.SetActive(true);
        Step();
        return item;
    }
    // Without the destination component the counter is a bare transform: a place to land that
    // reacts to nothing.
    engine::Transform& MakeTarget(Vector3 at, bool withDestination) {
        GameObject& g = GameObject::Create("Counter");
        g.GetTransform().SetPosition(at);
        if (withDestination) g.AddComponent<DestinationOfFlyObject>();
        Step();
        return g.GetTransform();
    }
    static float Alpha(const FlyObject& item) { return item.itemSprite->GetColor().a; }

    foundation_test::ScriptedServices phone;
};

TEST_F(FlyObjectTest, AnEnabledItemIsHiddenUntilShowPopsItInWithItsCount) {
    FlyObject& item = MakeItem({1, 2, 3});
    ASSERT_TRUE(item.itemSprite) << "found on the object";
    EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
    EXPECT_EQ(item.GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(item.oldPos, (Vector3{1, 2, 3}));

    // Show puts an "x" before the count, while SetItemCount writes its text unchanged.
    engine::Task<void> shown = item.Show("3");
    EXPECT_EQ(item.txtCount->GetText(), "x3");
    // Eight frames are about 0.13 s, which is still inside the pop-in, so the trail is checked
    // while the item grows.
    Step(8);
    EXPECT_FALSE(shown.IsDone());
    EXPECT_TRUE(item.flyTrail->IsEmitting());
    ASSERT_TRUE(StepUntil([&] { return shown.IsDone(); }, 20));
    EXPECT_FLOAT_EQ(item.GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(item), 1.0f);

    item.SetItemCount("12");
    EXPECT_EQ(item.txtCount->GetText(), "12");
    FlyObject& flightsOnly = MakeItem({0, 0, 0}, true);
    EXPECT_EQ(flightsOnly.GetTransform().GetLocalScale(), (Vector3{1, 1, 1})) << "not hidden";
}

TEST_F(FlyObjectTest, ACopiedItemUsesItsOwnLabelAndTrail) {
    FlyObject& item = MakeItem({0, 0, 0});
    // The references to the label and the trail must point to the copy's own children. If they
    // still pointed to the original's, showing the copy would write "x2" on the wrong item.
    GameObject& copy = engine::Instantiate(item.GetGameObject());
    Step();
    auto* copied = copy.GetComponent<FlyObject>();
    ASSERT_TRUE(copied);
    engine::Task<void> shown = copied->Show("2");
    EXPECT_EQ(copied->txtCount->GetText(), "x2");
    EXPECT_EQ(item.txtCount->GetText(), "");
    EXPECT_NE(copied->flyTrail.Get(), item.flyTrail.Get());
}

TEST_F(FlyObjectTest, FlightLandsOnTheTargetsXAndYKeepsItsZAndBumpsTheDestination) {
    FlyObject& item = MakeItem({0, 0, 5});
    engine::Transform& target = MakeTarget({3, 4, -2}, true);
    engine::Task<void> flight = item.FlytoTarget(target, 0.5f);
    // The clock is read right after the call, so the measured 0.9 s covers the whole sequence: 0.4
    // s on top of the 0.5 s passed in as flight time. The tolerance is three frames.
    const double startedAt = engine::Time::TimeSinceStart();

    float lowestY = 0, targetScale = 1;
    while (!flight.IsDone() && engine::Time::TimeSinceStart() - startedAt < 2) {
        Step();
        lowestY = std::min(lowestY, item.GetTransform().GetPosition().y);
    }
    ASSERT_TRUE(flight.IsDone());
    EXPECT_NEAR(engine::Time::TimeSinceStart() - startedAt, 0.35 + 0.05 + 0.5, 3.0 / 60.0);
    EXPECT_LT(lowestY, -1e-4f) << "the back-in y-move (overshoot 0.1) first dips away from the target";
    // The z values differ on purpose: the item keeps its own 5 and ignores the target's -2, so it
    // stays at its depth.
    EXPECT_EQ(item.GetTransform().GetPosition(), (Vector3{3, 4, 5}));
    EXPECT_FLOAT_EQ(item.GetTransform().GetLocalScale().x, 0.75f);
    EXPECT_FALSE(item.flyTrail->IsEmitting());
    EXPECT_EQ(phone.haptics->taps, 1);
    EXPECT_EQ(sounds.Plays("sfx_boosters_bounce"), 1);

    // Fifty frames, about 0.83 s, outlast the bump. The peak has to be recorded on the way, since
    // x and y are back at 1 by the end.
    for (int i = 0; i < 50; ++i) {
        Step();
        targetScale = std::max(targetScale, target.GetLocalScale().x);
    }
    EXPECT_GT(targetScale, 1.1f) << "the destination bumps towards 1.2";
    EXPECT_EQ(target.GetLocalScale(), (Vector3{1, 1, 0})) << "the bump ends at z scale 0";
}

TEST_F(FlyObjectTest, ATargetWithoutADestinationGetsNoTapAndNoBump) {
    FlyObject& item = MakeItem({0, 0, 0});
    engine::Transform& target = MakeTarget({-2, 1, 0}, false);
    engine::Task<void> flight = item.FlytoTarget(target, 0.3f);
    // At 0.3 s plus the fixed 0.4 s the flight needs about 42 frames, so the limit of 120 only
    // stops a flight that never ends.
    ASSERT_TRUE(StepUntil([&] { return flight.IsDone(); }, 120));
    EXPECT_EQ(item.GetTransform().GetPosition(), (Vector3{-2, 1, 0}));
    EXPECT_EQ(phone.haptics->taps, 0);
    EXPECT_EQ(target.GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(FlyObjectTest, TheArcRisesHalfTheDistanceAtItsControlPointAndLandsExactly) {
    FlyObject& item = MakeItem({0, 0, 0});
    int done = 0;
    engine::Task<void> flight = item.FlyToPos({4, 0, 0}, 1.0f, [&] { ++done; });
    float highest = 0;
    while (!flight.IsDone() && highest < 10) {
        highest = std::max(highest, item.GetTransform().GetPosition().y);
        Step();
    }
    ASSERT_TRUE(flight.IsDone());
    // The narrow tolerance needs a frame close to the top of the arc: with a flight of 1 s, frame
    // 30 falls on t = 0.5. A duration that put the nearest frame half a step away would give about
    // 0.9997 and fail.
    EXPECT_NEAR(highest, 1.0f, 1e-4f) << "1 unit above the midpoint at t = 0.5";
    // The control point lies 2 above the midpoint, half the distance of 4. At t = 0.5 it weighs 2
    // * 0.5 * 0.5 = 0.5, so y is 0.5 * 2 = 1.
    EXPECT_EQ(FlyObject::GetPoint({0, 0, 0}, {2, 2, 0}, {4, 0, 0}, 0.5f), (Vector3{2, 1, 0}));
    EXPECT_EQ(item.GetTransform().GetPosition(), (Vector3{4, 0, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(phone.haptics->taps, 1);

    // No frame is stepped before the check, so the move happens inside the call itself. A null
    // callback is accepted.
    engine::Task<void> instant = item.FlyToPositionAsync({0, 5, 0}, 0, nullptr);
    EXPECT_EQ(item.GetTransform().GetPosition(), (Vector3{0, 5, 0})) << "flyTime 0 lands in the first step";
    // The item returns to the place saved when it was enabled, not to (4, 0, 0), where the last
    // flight began.
    item.ResetPosition();
    EXPECT_EQ(item.GetTransform().GetPosition(), (Vector3{0, 0, 0}));
}

TEST_F(FlyObjectTest, ShowLikeItemPutsTheLoadedPictureInOrFailsAndStaysHidden) {
    FlyObject& item = MakeItem({0, 0, 0});
    // The failure is kept in the task instead of being thrown from the call, and the item keeps
    // the zero alpha and scale it got when enabled.
    engine::Task<void> missing = item.ShowLikeItem("Assets/ZorvResources/RewardItem/Thumb/Nothing.png");
    ASSERT_TRUE(StepUntil([&] { return missing.IsDone(); }, 20));
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
    EXPECT_FLOAT_EQ(item.GetTransform().GetLocalScale().x, 0.0f);

    engine::Task<void> shown = item.ShowLikeItem("Assets/ZorvResources/Fx_Destroy/Sheet/donut.png");
    float largest = 0;
    while (!shown.IsDone() && largest < 10) {
        Step();
        // The peak has to be sampled on every frame: the pop-in overshoots its final 1.25 and
        // settles back, so the end value alone would not show it.
        largest = std::max(largest, item.GetTransform().GetLocalScale().x);
    }
    ASSERT_TRUE(shown.IsDone());
    EXPECT_FALSE(shown.IsFaulted());
    ASSERT_TRUE(item.itemSprite->GetSprite());
    EXPECT_FLOAT_EQ(item.GetTransform().GetLocalScale().x, 1.25f);
    EXPECT_GT(largest, 1.3f) << "back-out with overshoot 3";
    EXPECT_EQ(item.txtCount->GetText(), "") << "the label is not touched";
}

TEST_F(FlyObjectTest, ASecondLandingRestartsTheBumpFromTheCurrentScale) {
    GameObject& g = GameObject::Create("Counter");
    GameObject& icon = GameObject::Create("Icon", &g.GetTransform());
    // The icon starts at 2 and not at 1, so a bump that returned to a fixed scale of 1 would be
    // noticed.
    icon.GetTransform().SetLocalScale({2, 2, 1});
    auto& destination = g.AddComponent<DestinationOfFlyObject>();
    // The fields are set before the first frame because the component reads originScale from
    // targetScale when it starts. Set later, the bump would return to another object's scale.
    destination.targetScale = icon.GetTransform();
    destination.hitParticle = g.AddComponent<engine::ParticleSystem>();
    destination.scale = 3;
    Step();
    EXPECT_EQ(destination.originScale, (engine::Vector2{2, 2}));

    destination.Explosion();
    EXPECT_TRUE(destination.hitParticle->IsPlaying());
    // Six frames, 0.1 s, stop the first bump partway. The second must begin at that scale but
    // still end at the stored 2; taking midway as the new origin would leave the icon larger after
    // each quick landing.
    Step(6);
    const float midway = icon.GetTransform().GetLocalScale().x;
    destination.Explosion();
    Step();
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().x, midway, 0.1f) << "no jump back to the start";
    Step(60);
    EXPECT_EQ(icon.GetTransform().GetLocalScale(), (Vector3{2, 2, 0}));
    EXPECT_EQ(g.GetTransform().GetLocalScale(), (Vector3{1, 1, 1})) << "only targetScale bumps";
}

}  // namespace
