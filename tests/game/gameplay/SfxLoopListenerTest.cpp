// A scene's looping sound under the sound switch and the pause signals, with the freeze holding a pause.
#include "game/gameplay/SfxLoopListener.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"
#include "game/gameplay/GameFlags.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace {

using engine::AudioSource;
using engine::GameObject;

class SfxLoopListenerTest : public foundation_test::FoundationFixture {
  protected:
    // The loaders are registered before the load asks for a clip. Loading is asynchronous, so
    // frames are stepped until it is done, and the assertion stops a test from running on an
    // unfinished result.
    void SetUp() override {
        engine::AudioAssets::RegisterLoaders();
        Start();
        GameFlags::Reset();
        auto load = AddressablesManager::Load<engine::AudioClip>(
            SoundController::EffectAddress(SfxClip::sfx_boosters_freeze, SoundExtension::mp3));
        ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }, 10));
        clip = load.Result();
    }
    // The flags are global and would carry a freeze over into the next test.
    void TearDown() override {
        GameFlags::Reset();
        AddressablesManager::ReleaseAsset(clip);
    }

    // An ambient loop as a scene template holds one: inactive until the scene enables it.
    AudioSource& MakeLoop() {
        GameObject& g = GameObject::Create("Ambient");
        // Kept inactive while it is put together: the listener must not be enabled before the
        // source has its clip and its loop setting. SetActive(true) below then starts everything
        // at once.
        g.SetActive(false);
        auto& source = g.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        g.AddComponent<SfxLoopListener>();
        g.SetActive(true);
        return source;
    }

    std::shared_ptr<engine::AudioClip> clip;
};

TEST_F(SfxLoopListenerTest, PlaysWhenEnabledAndFollowsTheSoundSwitch) {
    AudioSource& loop = MakeLoop();
    EXPECT_TRUE(loop.IsPlaying());
    SoundController::onSFXLoopChangeToMute.Invoke(true);
    EXPECT_TRUE(loop.IsMuted());
    SoundController::onSFXLoopChangeToMute.Invoke(false);
    EXPECT_FALSE(loop.IsMuted());

    loop.GetGameObject().SetActive(false);
    // The signals are static and outlive the scene's objects, so a subscription left behind would
    // call into a disabled listener.
    EXPECT_EQ(SoundController::onSFXLoopChangeToMute.Count(), 0u) << "unsubscribed while disabled";
    EXPECT_EQ(SoundController::onSFXLoopPause.Count(), 0u);
}

TEST_F(SfxLoopListenerTest, EnabledWhileSoundIsOffStaysSilentUntilEnabledAgainWithSoundOn) {
    // Set before the loop is made, because the switch is read when the listener is enabled.
    engine::Prefs::SetInt(SoundController::TURN_OFF_SOUND_KEY, 1);
    AudioSource& loop = MakeLoop();
    EXPECT_FALSE(loop.IsPlaying());
    engine::Prefs::DeleteKey(SoundController::TURN_OFF_SOUND_KEY);
    SoundController::onSFXLoopChangeToMute.Invoke(false);
    EXPECT_FALSE(loop.IsPlaying()) << "switching sound on only unmutes";
    // Enabling again reads the switch afresh, and with the key gone sound counts as on.
    loop.GetGameObject().SetActive(false);
    loop.GetGameObject().SetActive(true);
    EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(SfxLoopListenerTest, APauseDuringTheFreezeOutlastsTheResumeUntilTheFreezeIsOver) {
    AudioSource& loop = MakeLoop();
    SoundController::onSFXLoopPause.Invoke(true);
    EXPECT_FALSE(loop.IsPlaying());
    SoundController::onSFXLoopPause.Invoke(false);
    EXPECT_TRUE(loop.IsPlaying());

    GameFlags::isFreeze = true;
    SoundController::onSFXLoopPause.Invoke(true);
    // The same pair of signals as above, but with isFreeze set the resume has no effect.
    SoundController::onSFXLoopPause.Invoke(false);
    EXPECT_FALSE(loop.IsPlaying()) << "the pause popup closed during the freeze";
    GameFlags::isFreeze = false;
    // Another resume signal, now without the freeze, is what brings the loop back.
    SoundController::onSFXLoopPause.Invoke(false);
    EXPECT_TRUE(loop.IsPlaying());
}

}  // namespace
