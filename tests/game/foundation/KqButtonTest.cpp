// The standard button through real taps on a canvas: the click sound, the haptic tap, the cool-down that
// turns the button component off and on, the one-time lock that still lets the bound actions run, and the
// press animation.
#include "game/foundation/KqButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FoundationUiFixture.h"
#include "ScriptedServices.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

namespace {

using engine::GameObject;

// Fixture for the button tests: a canvas, a SoundController with four audio sources and a
// VibrationController, set up as in the running game. Sounds are counted through the base
// fixture's record and haptic taps through phone, so a test reads effects without real devices.
// MakeButton fills button, animator and handle, and resets actions.
class KqButtonTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::AudioAssets::RegisterLoaders();
        Start();
        GameObject& sc = GameObject::Create("SoundController");
        // Each source gets a child object of its own under the controller's object, so no two
        // roles share an AudioSource.
        auto source = [&](const char* name) {
            return engine::Ref<engine::AudioSource>(
                GameObject::Create(name, &sc.GetTransform()).AddComponent<engine::AudioSource>());
        };
        auto& sound = sc.AddComponent<SoundController>();
        sound.bgmAudioSource = source("BGM");
        sound.sFXAudioSource = source("SFX");
        sound.sFXLoopAudioSource = source("SFXLoop");
        sound.bgmExtra = source("BGMExtra");
        GameObject::Create("Vibration").AddComponent<VibrationController>();
        MakeEventSystem();
        canvas = &MakeCanvas();
    }
    // The event is static and outlives the test's objects, so listeners left on it would carry
    // over into the next test.
    void TearDown() override { SoundController::onSFXLoopChangeToMute.Clear(); }

    // A button as the templates build one: image, button, press animator, then the standard behaviour.
    KqButton& MakeButton(ButtonType type, bool buttonEnabled = true) {
        engine::UiImage& image = MakeImage("Button", canvas->GetTransform());
        GameObject& g = image.GetGameObject();
        button = &g.AddComponent<engine::Button>();
        // Set before KqButton is added, because the state the button has at that moment decides
        // whether a cool-down may later turn it on.
        button->SetEnabled(buttonEnabled);
        actions = 0;
        // The lambda captures the fixture, and the handle is kept as a member beside the counter
        // it feeds.
        handle = button->OnClick().Add([this] { ++actions; });
        animator = &g.AddComponent<JumpInOutCustom>();
        KqButton& kq = g.AddComponent<KqButton>();
        kq.buttonType = type;
        // One frame lets the new components start before the test touches them.
        Step();
        return kq;
    }

    // Frames for a click's sound to load and start; a few more when none is expected.
    int ClickSoundsAfterLoading() {
        // Six frames are 0.1 s at 60 frames a second, shorter than the 0.25 s cool-down, so a lock
        // taken just before this call still holds after it. The count returned is the total since
        // the test began, not the plays of the last click.
        Step(6);
        return sounds.Plays("sfx_click");
    }
    int Taps() const { return phone.haptics->taps; }
    float Scale() const { return button->GetTransform().GetLocalScale().x; }

    foundation_test::ScriptedServices phone;
    engine::Canvas* canvas = nullptr;
    engine::Button* button = nullptr;
    JumpInOutCustom* animator = nullptr;
    engine::EventHandle handle;
    int actions = 0;
};

TEST_F(KqButtonTest, CoolDownDeliversNoClickUntilItsTimeHasPassed) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    Tap();
    // Read right after the tap so that the lock's length is measured from the click itself.
    const double clickedAt = engine::Time::TimeSinceStart();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Taps(), 1);
    EXPECT_TRUE(kq.isCoolDown);
    EXPECT_FALSE(button->IsEnabled()) << "the button component is off while locked";

    Tap();
    EXPECT_EQ(actions, 1) << "a second click within 0.25 s is not delivered";
    EXPECT_EQ(Taps(), 1);

    ASSERT_TRUE(StepUntil([&] { return button->IsEnabled(); }));
    const double lockedFor = engine::Time::TimeSinceStart() - clickedAt;
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows two
    // frames of lateness: 0.25 + 2/60, about 0.283 s.
    EXPECT_GE(lockedFor, 0.25 - 1e-6);
    EXPECT_LE(lockedFor, 0.25 + 2.0 / 60.0);
    EXPECT_FALSE(kq.isCoolDown);
    // No extra frames are needed here: the lock has already lasted longer than a click sound takes
    // to load.
    EXPECT_EQ(sounds.Plays("sfx_click"), 1);

    Tap();
    EXPECT_EQ(actions, 2);
    // One sound for the first click and one for this one; had the tap during the lock been
    // delivered, the total would be 3.
    EXPECT_EQ(ClickSoundsAfterLoading(), 2);
}

TEST_F(KqButtonTest, OneTimeLockKeepsRunningActionsAndTapsButSilencesTheClickUntilReenabled) {
    KqButton& kq = MakeButton(ButtonType::OneTime);
    Tap();
    EXPECT_EQ(ClickSoundsAfterLoading(), 1);
    // For this type the lock leaves the engine button enabled, so both taps arrive: the action and
    // the haptic tap run again and just the sound is held back.
    Tap();
    Tap();
    EXPECT_EQ(actions, 3) << "never a double-submit guard";
    EXPECT_EQ(Taps(), 3);
    EXPECT_EQ(ClickSoundsAfterLoading(), 1);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(kq.isCoolDown);

    // This lock has no timer to wait for; going inactive is what clears it. The next click then
    // sounds again, which brings the total to 1 + 1 = 2.
    kq.GetGameObject().SetActive(false);
    kq.GetGameObject().SetActive(true);
    EXPECT_FALSE(kq.isCoolDown);
    Tap();
    EXPECT_EQ(ClickSoundsAfterLoading(), 2);
}

TEST_F(KqButtonTest, NormalButtonSoundsAndTapsOnEveryClick) {
    KqButton& kq = MakeButton(ButtonType::Normal);
    for (int i = 1; i <= 3; ++i) {
        Tap();
        // The total must equal the number of taps so far, so a sound missed or doubled in any
        // round fails in that round.
        EXPECT_EQ(ClickSoundsAfterLoading(), i);
    }
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(Taps(), 3);
    EXPECT_FALSE(kq.isCoolDown);
}

TEST_F(KqButtonTest, WithoutVibrationAClickGivesNoTapAndStillSounds) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    // Set after the button has started, so the flag has to be read at the click and not once at
    // start-up.
    kq.isVibration = false;
    Tap();
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(ClickSoundsAfterLoading(), 1);
    EXPECT_EQ(actions, 1);
}

TEST_F(KqButtonTest, WithoutSoundOrHapticServicesAClickStillRunsAndLocks) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    // Both controllers are reached through their static instances. The frame after the two calls
    // lets the destruction take effect before the tap looks for them.
    engine::Destroy(SoundController::instance->GetGameObject());
    engine::Destroy(VibrationController::instances->GetGameObject());
    Step();
    Tap();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(ClickSoundsAfterLoading(), 0);
    // ClickSoundsAfterLoading has just used 0.1 s of the 0.25 s lock, so the flag must still be
    // up.
    EXPECT_TRUE(kq.isCoolDown);
}

TEST_F(KqButtonTest, DisablingDuringCoolDownClearsTheLockAndTheWaitStillEnablesTheButton) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    Tap();
    kq.GetGameObject().SetActive(false);
    EXPECT_FALSE(kq.isCoolDown) << "cleared at once";
    // Deactivating clears the flag but leaves the engine button off; turning it on again is left
    // to the wait that is still running.
    EXPECT_FALSE(button->IsEnabled());
    kq.GetGameObject().SetActive(true);
    // Sixteen frames are about 0.267 s, just past the 0.25 s wait that began at the tap, so being
    // inactive neither stopped nor restarted it.
    Step(16);
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(KqButtonTest, ANewCoolDownCancelsTheWaitBeforeIt) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    // CoolDown is called directly to get hold of its task. Six frames, 0.1 s, leave it in the
    // middle of its wait when the second call comes.
    engine::Task<void> first = kq.CoolDown();
    Step(6);
    engine::Task<void> second = kq.CoolDown();
    Step();
    EXPECT_TRUE(first.IsCanceled());
    ASSERT_TRUE(StepUntil([&] { return second.IsDone(); }));
    // The second wait must have run to its end, not merely stopped, so cancellation is ruled out
    // separately.
    EXPECT_FALSE(second.IsCanceled());
}

TEST_F(KqButtonTest, ALockNeverTurnsOnAButtonThatWasOffAtCreation) {
    KqButton& kq = MakeButton(ButtonType::CoolDown, false);
    // Called directly because a disabled engine button passes no tap on.
    kq.ExcuteButton();
    EXPECT_TRUE(kq.isCoolDown);
    // Twenty frames, about 0.33 s, outlast the cool-down: the flag drops, but the button goes back
    // to the off state it was created with.
    Step(20);
    EXPECT_FALSE(kq.isCoolDown);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(KqButtonTest, DestroyingTheButtonCancelsItsCoolDown) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    // The task handle is held by the test, so the wait's fate can still be read once the button is
    // gone.
    engine::Task<void> wait = kq.CoolDown();
    engine::Destroy(kq.GetGameObject());
    Step(2);
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(KqButtonTest, PressShrinksTo95PercentAndReleaseSpringsBackWithASwell) {
    // Whatever the template set, the first preset replaces it when the button starts.
    engine::UiImage& image = MakeImage("Button", canvas->GetTransform());
    // Built by hand because MakeButton steps a frame before it returns, which would leave no
    // chance to change the animator's settings before the button starts.
    button = &image.GetGameObject().AddComponent<engine::Button>();
    animator = &image.GetGameObject().AddComponent<JumpInOutCustom>();
    animator->settings.minScale = 0.3f;
    animator->settings.hideDuration = 3;
    image.GetGameObject().AddComponent<KqButton>();
    Step();
    EXPECT_FLOAT_EQ(animator->settings.minScale, 0.95f);

    PointerDown(centre);
    Step(12);
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f) << "0.2 s press";
    EXPECT_TRUE(animator->IsHidden());

    PointerUp(centre);
    float highest = 0;
    // The swell is over by the last frame, so the largest scale is collected frame by frame over
    // 48 frames, 0.8 s.
    for (int i = 0; i < 48; ++i) {
        Step();
        highest = std::max(highest, Scale());
    }
    EXPECT_GT(highest, 1.0f) << "the elastic release swells past full size";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(animator->IsShown());
}

TEST_F(KqButtonTest, AReleaseWithoutAPressFirstPressesThenSpringsBack) {
    KqButton& kq = MakeButton(ButtonType::Normal);
    // Calls the handler with no press before it. The animator still has to go down to 0.95 within
    // the 12 sampled frames, 0.2 s, before it springs back.
    kq.OnMouseUp();
    float lowest = 1;
    for (int i = 0; i < 12; ++i) {
        Step();
        lowest = std::min(lowest, Scale());
    }
    EXPECT_NEAR(lowest, 0.95f, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return animator->IsShown(); }, 60));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(KqButtonTest, NotInteractableTheUiPressDoesNotAnimateButClicksAnd3DPressesDo) {
    KqButton& kq = MakeButton(ButtonType::CoolDown);
    kq.Interactable(false);
    PointerDown(centre);
    // The same 12 frames that bring a normal press down to 0.95, so a scale of 1 shows that no
    // press was played.
    Step(12);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    PointerUp(centre);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ClickSoundsAfterLoading(), 1);

    // Calls the collider's handler directly. The cool-down from the click is only about 0.1 s old
    // here, so the press animation does not depend on the lock either.
    kq.OnMouseDown();
    Step(12);
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f) << "a press on the 3D collider skips the test";
}

TEST_F(KqButtonTest, ACopiedButtonKeepsItsSettingsAndLocksItsOwnButton) {
    KqButton& kq = MakeButton(ButtonType::OneTime);
    kq.time = 1;
    // The original stays inactive from here on, so the tap below can only land on the copy, which
    // stands in the same place.
    kq.GetGameObject().SetActive(false);
    GameObject& copy = engine::Instantiate(kq.GetGameObject(), &canvas->GetTransform());
    copy.SetActive(true);
    Step();
    auto* copied = copy.GetComponent<KqButton>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->buttonType, ButtonType::OneTime);
    EXPECT_FLOAT_EQ(copied->time, 1.0f);
    Tap();
    EXPECT_EQ(actions, 0) << "listeners stay with the original button";
    // The copy's flag goes up and the original's does not, so the two share no lock state.
    EXPECT_TRUE(copied->isCoolDown);
    EXPECT_FALSE(kq.isCoolDown);
    EXPECT_EQ(ClickSoundsAfterLoading(), 1);
}

}  // namespace
