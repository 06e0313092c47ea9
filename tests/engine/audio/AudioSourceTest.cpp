/*
 * Checks what an AudioSource reports and does as its clip and one-shots start, pause, end and get
 * muted. Nearly all tests share a fixture with a silent device on a manual clock, so RunSeconds
 * moves sound time forward without real waiting. The source is driven through its public calls.
 * Where its own answers are not enough, the test asks the device about a voice by slot number,
 * which works because slots are handed out from the first one in a fresh device.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "WavBytes.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The two references point into fx, so fx has to stay declared before them: members are
// initialised in declaration order.
class AudioSourceTest : public ::testing::Test {
  protected:
    // Time moves in whole frames of 1/60 s, rounded to the nearest: 0.45 s is 27 frames. The 0.02
    // tolerance used on positions is a little more than one frame.
    void RunSeconds(double seconds) { fx.RunSeconds(seconds); }

    testing::AudioFixture<NullAudioDevice> fx;
    NullAudioDevice& device = fx.device;
    AudioSource& source = fx.source;
};

TEST_F(AudioSourceTest, ClipEndIsSeenByIsPlaying) {
    source.SetClip(testing::SilentClip("blip", 0.5));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    RunSeconds(0.45);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.45, 0.02);
    // 0.45 + 0.1 = 0.55 s, past the 0.5 s clip. Once the clip has ended the position reads 0, not
    // the clip's length.
    RunSeconds(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0);
    EXPECT_NE(source.GetClip(), nullptr) << "the clip stays set after it ends";
}

TEST_F(AudioSourceTest, SoundKeepsRealTimeWhenTheGameIsFrozen) {
    // With a time scale of 0, game time stands still. The clip still ends after 0.6 s of frames,
    // so audio has to follow unscaled time.
    Time::SetTimeScale(0);
    source.SetClip(testing::SilentClip("blip", 0.5));
    source.Play();
    RunSeconds(0.6);
    EXPECT_FALSE(source.IsPlaying());
    // The scale is set through a static call and not on the fixture, so it is put back to 1 for
    // whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, OneShotOverlapsALoopAndEndsOnItsOwn) {
    source.SetClip(testing::SilentClip("bgm", 1.0));
    source.SetLoop(true);
    source.Play();
    RunSeconds(0.2);
    source.PlayOneShot(testing::SilentClip("coin", 0.3));
    source.PlayOneShot(testing::SilentClip("coin", 0.3));  // a second one overlaps the first
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.2, 0.02) << "a one-shot does not restart the loop";

    RunSeconds(2.5);  // one-shots long over, the loop has wrapped twice
    EXPECT_TRUE(source.IsPlaying());
    // 0.2 + 2.5 = 2.7 s in total, and 2.7 less two full turns of the 1.0 s loop leaves 0.7.
    EXPECT_NEAR(source.GetTime(), 0.7, 0.02);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsAloneKeepTheSourcePlayingUntilTheLastEnds) {
    source.PlayOneShot(testing::SilentClip("short", 0.2));
    RunSeconds(0.1);
    source.PlayOneShot(testing::SilentClip("long", 0.4));
    // Now at 0.3 s: the short sound ended at 0.2, and the long one, started at 0.1, lasts until
    // 0.5. The next 0.25 s leads to 0.55, past both.
    RunSeconds(0.2);
    EXPECT_TRUE(source.IsPlaying()) << "the second one-shot still sounds";
    RunSeconds(0.25);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesOneShotsToo) {
    source.SetClip(testing::SilentClip("bgm", 1.0));
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 0.5));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndUnPauseResumesWhereItWas) {
    source.SetClip(testing::SilentClip("bgm", 0.5));
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 0.3));
    RunSeconds(0.2);
    // Pause covers one-shots as well as the clip. IsPlaying turns false although both sounds keep
    // their place, so it cannot tell paused from stopped.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());

    RunSeconds(2.0);  // far past both ends: paused sounds do not run out
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.2, 0.02);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    RunSeconds(0.2);
    EXPECT_TRUE(source.IsPlaying()) << "the clip has 0.1 s left";
    EXPECT_NEAR(source.GetTime(), 0.4, 0.02);
    // 0.2 + 0.2 + 0.15 = 0.55 s of unpaused time, just past the 0.5 s clip. The 2 s spent paused
    // do not count.
    RunSeconds(0.15);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAPausedClipFromTheBeginning) {
    source.SetClip(testing::SilentClip("bgm", 1.0));
    source.Play();
    RunSeconds(0.5);
    source.Pause();
    // Play on a paused source starts again from 0, where UnPause would have gone on from 0.5.
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0);
    // 0.9 s after the restart, the 1.0 s clip is still going. Had it resumed from 0.5, it would
    // have ended by now.
    RunSeconds(0.9);
    EXPECT_TRUE(source.IsPlaying()) << "one sound of the clip, restarted, not two";
}

TEST_F(AudioSourceTest, MuteSilencesEverythingWithoutStoppingIt) {
    auto clip = testing::SilentClip("bgm", 1.0);
    source.SetClip(clip);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 1.0), 0.5f);
    // Voices are handed out from the first slot; the source names its voices only to the device.
    const AudioVoice mainVoice{1, 1}, shotVoice{2, 1};
    ASSERT_TRUE(device.IsActive(mainVoice) && device.IsActive(shotVoice));
    EXPECT_FLOAT_EQ(device.GetVolume(mainVoice), 0.5f);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25. Unmuting has to
    // bring back this product and not the source volume alone.
    EXPECT_FLOAT_EQ(device.GetVolume(shotVoice), 0.25f);

    source.SetMute(true);
    EXPECT_TRUE(source.IsMuted());
    EXPECT_EQ(device.GetVolume(mainVoice), 0);
    EXPECT_EQ(device.GetVolume(shotVoice), 0);
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(testing::SilentClip("tap", 1.0));
    EXPECT_EQ(device.GetVolume(AudioVoice{3, 1}), 0) << "a one-shot started while muted is silent";
    RunSeconds(0.5);
    EXPECT_NEAR(source.GetTime(), 0.5, 0.02) << "a muted clip keeps time";

    source.SetMute(false);
    EXPECT_FLOAT_EQ(device.GetVolume(mainVoice), 0.5f);
    EXPECT_FLOAT_EQ(device.GetVolume(shotVoice), 0.25f);
    // Volumes above 1 are clamped: 2.0 is stored as 1.0 and reaches the voice that is already
    // playing.
    source.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(device.GetVolume(mainVoice), 1.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldSoundButNotOneShots) {
    source.SetClip(testing::SilentClip("bgm_home", 1.0));
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 1.0));
    // Setting a different clip stops the voice of the old one but does not start the new one. Play
    // has to be called for that.
    source.SetClip(testing::SilentClip("bgm_play", 1.0));
    RunSeconds(0.1);
    EXPECT_TRUE(source.IsPlaying()) << "the one-shot plays on";
    EXPECT_EQ(source.GetTime(), 0) << "the old clip stopped and the new one has not started";
    source.SetClip(nullptr);
    EXPECT_EQ(source.GetClip(), nullptr);
}

TEST_F(AudioSourceTest, PlayWithoutAClipLogsAndPlaysNothing) {
    LogCapture log;
    // Quiet mode covers just the calls that are meant to complain. LogCapture still receives the
    // lines, as the checks below rely on it.
    Log::SetQuiet(true);
    source.Play();
    source.PlayOneShot(nullptr);
    Log::SetQuiet(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("Play with no clip"));
    EXPECT_TRUE(log.Contains("PlayOneShot with no clip"));
}

TEST_F(AudioSourceTest, InactiveObjectStopsItsSoundsAndRefusesNewOnes) {
    source.SetClip(testing::SilentClip("loop", 1.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 1.0));
    fx.speaker.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // Asks the device directly, so a voice that went on sounding after the source had forgotten it
    // would be caught.
    EXPECT_FALSE(device.IsActive(AudioVoice{1, 1}) || device.IsActive(AudioVoice{2, 1}));

    LogCapture log;
    Log::SetQuiet(true);
    source.Play();
    Log::SetQuiet(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("while disabled"));

    fx.speaker.SetActive(true);
    EXPECT_FALSE(source.IsPlaying()) << "coming back does not restart anything";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Disabling the component alone has the same effect as deactivating its object.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedObjectStopsItsSounds) {
    GameObject& other = GameObject::Create("ambience");
    auto& loopSource = other.AddComponent<AudioSource>();
    loopSource.SetClip(testing::SilentClip("loop", 1.0));
    loopSource.SetLoop(true);
    loopSource.Play();
    // Only this source has played on the fresh device, so its loop must be in the first slot. The
    // handle is kept as a number because the source is gone by the final check.
    ASSERT_TRUE(device.IsActive(AudioVoice{1, 1}));
    Destroy(other);
    // One frame, which carries out the queued destruction. The clip loops, so its voice cannot
    // have ended by itself.
    RunSeconds(1.0 / 60);
    EXPECT_FALSE(device.IsActive(AudioVoice{1, 1}));
}

TEST_F(AudioSourceTest, InstantiatedCopyTakesTheSettingsButNotTheSounds) {
    source.SetClip(testing::SilentClip("loop", 1.0));
    source.SetLoop(true);
    source.SetVolume(0.3f);
    source.SetMute(true);
    source.Play();
    GameObject& copy = Instantiate(fx.speaker);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // Pointer equality: the copy shares the clip and does not duplicate the sound data.
    EXPECT_EQ(copied->GetClip(), source.GetClip());
    EXPECT_TRUE(copied->IsLooping());
    EXPECT_FLOAT_EQ(copied->GetVolume(), 0.3f);
    EXPECT_TRUE(copied->IsMuted());
    EXPECT_FALSE(copied->IsPlaying());
    // If the copy had taken over the voice handle along with the settings, this Stop would silence
    // the original.
    copied->Stop();
    EXPECT_TRUE(source.IsPlaying()) << "stopping the copy leaves the original's sound alone";
}

// The fixture has a device of its own, but each device built later takes over as the one sources
// play on. The source's voice therefore belongs to the inner device and dies with it, and the next
// Play must go to the newest device.
TEST(AudioSource, OutlivingItsDeviceReadsSilentAndPlaysOnTheNextOne) {
    auto fx = std::make_unique<testing::AudioFixture<NullAudioDevice>>();
    auto clip = testing::SilentClip("loop", 1.0);
    {
        // A scene object that outlives the device it started on (the runtime tearing down, a test).
        NullAudioDevice first;
        fx->source.SetClip(clip);
        fx->source.Play();
        ASSERT_TRUE(fx->source.IsPlaying());
    }
    EXPECT_FALSE(fx->source.IsPlaying());
    fx->source.Stop();  // must not reach the dead device
    NullAudioDevice next;
    fx->source.Play();
    EXPECT_TRUE(fx->source.IsPlaying());
    // Asked of the new device itself, since IsPlaying alone would not show which device holds the
    // sound.
    EXPECT_TRUE(next.IsActive(AudioVoice{1, 1}));
}

}  // namespace
}  // namespace engine
