/*
 * Runs the SDL mixer device on SDL's dummy driver, so channels are really played but nothing is
 * heard. The output opens on a worker thread after construction. Until FinishOpening or a frame's
 * Update takes the result over, the device only keeps time. The tests cover voices on an open
 * output, the handover of sounds requested earlier, an output that fails to open, and clips or
 * devices destroyed at awkward moments.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "WavBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The real backend on SDL's silent driver: the mixer runs and mixes, nothing is heard.
TEST(SdlMixerAudioDevice, PlaysPausesAndStopsVoicesOnMixerChannels) {
    auto clip = testing::SilentClip("bgm", 5.0);  // long enough never to end during the test
    SdlMixerAudioDevice device("dummy");
    // Waits for the open to finish, so the voices below go straight to mixer channels and not to
    // the timekeeping used before that.
    ASSERT_TRUE(device.FinishOpening());
    AudioVoice music = device.Play(clip, true, 0.5f);
    AudioVoice effect = device.Play(clip, false, 1);
    ASSERT_FALSE(music.IsNone());
    ASSERT_FALSE(effect.IsNone());
    EXPECT_NE(music.index1, effect.index1) << "two sounds at once on two channels";
    EXPECT_TRUE(device.IsActive(music) && device.IsActive(effect));

    device.SetPaused(music, true);
    EXPECT_TRUE(device.IsPaused(music));
    EXPECT_TRUE(device.IsActive(music));
    device.Update(0.5);
    EXPECT_EQ(device.GetPosition(music), 0) << "paused time does not count";
    // The position comes from the time given to Update and not from how far the mixer has really
    // played, which is why a tolerance of 1e-9 holds on a real backend.
    EXPECT_NEAR(device.GetPosition(effect), 0.5, 1e-9);
    device.SetPaused(music, false);
    EXPECT_FALSE(device.IsPaused(music));

    device.Stop(effect);
    EXPECT_FALSE(device.IsActive(effect));
    EXPECT_TRUE(device.IsActive(music));
    AudioVoice reused = device.Play(clip, false, 1);
    EXPECT_EQ(reused.index1, effect.index1) << "the stopped channel is free again";
    EXPECT_FALSE(device.IsActive(effect)) << "the old handle stays dead";
}

// Runs the same source calls that the silent device is tested with. No frames pass and the clips
// last 5 s, so each change in IsPlaying comes from the call just before it.
TEST(SdlMixerAudioDevice, SourceDrivesTheMixerLikeTheNullDevice) {
    testing::AudioFixture<SdlMixerAudioDevice> fx("dummy");
    ASSERT_TRUE(fx.device.FinishOpening());
    AudioSource& source = fx.source;
    source.SetClip(testing::SilentClip("bgm", 5.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(testing::SilentClip("coin", 5.0));
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(SdlMixerAudioDevice, ClipsOutliveTheDeviceSafely) {
    // Declared outside the block so that the clip outlives the device, which is destroyed while
    // still playing it in a loop.
    std::shared_ptr<const AudioClip> clip;
    {
        SdlMixerAudioDevice device("dummy");
        ASSERT_TRUE(device.FinishOpening());
        clip = testing::SilentClip("late", 1.0);
        device.Play(clip, true, 1);
    }
    // Decoding again after the output closed falls back to the silent decoder.
    auto after = testing::SilentClip("after", 0.25);
    EXPECT_NEAR(after->GetDuration(), 0.25, 1e-4);
    // The step under test: the decoded sound is freed after the device that played it has closed.
    clip.reset();
}

// Until the first Update after the worker is done, the device keeps time as the null device does.
TEST(SdlMixerAudioDevice, MusicAskedForBeforeTheOutputOpensStartsOnItOnceOpen) {
    auto music = testing::SilentClip("bgm", 5.0);
    auto effect = testing::SilentClip("click", 5.0);
    SdlMixerAudioDevice device("dummy");
    // Three kinds of early request, each treated differently at the handover: a running loop is
    // started on the output, a paused loop is taken over still paused, and a one-shot is dropped.
    // The handles returned here stay valid for the two loops.
    AudioVoice playing = device.Play(music, true, 0.5f);
    AudioVoice paused = device.Play(music, true, 1);
    device.SetPaused(paused, true);
    AudioVoice shot = device.Play(effect, false, 1);
    // Holds even if the worker is already done, because the result is only taken over by
    // FinishOpening or Update.
    ASSERT_FALSE(device.IsOutputOpen());
    EXPECT_TRUE(device.IsActive(playing) && device.IsActive(paused) && device.IsActive(shot));

    ASSERT_TRUE(device.FinishOpening());
    // Active now means the mixer is playing the channel: the loops went onto the output.
    EXPECT_TRUE(device.IsActive(playing));
    EXPECT_FALSE(device.IsPaused(playing));
    EXPECT_EQ(device.GetPosition(playing), 0) << "music starts from its beginning";
    EXPECT_TRUE(device.IsActive(paused) && device.IsPaused(paused));
    EXPECT_FALSE(device.IsActive(shot)) << "an effect asked for before the open is dropped";

    device.SetPaused(paused, false);
    device.Update(0.5);
    // The paused loop starts counting at its release, so a single Update of 0.5 puts it at 0.5.
    EXPECT_NEAR(device.GetPosition(paused), 0.5, 1e-9);
    device.Stop(playing);
    EXPECT_FALSE(device.IsActive(playing));
    EXPECT_FALSE(device.Play(effect, false, 1).IsNone()) << "new sounds go on the output";
}

TEST(SdlMixerAudioDevice, FramesGoOnWhileTheOutputOpensAndTheSourcesMusicFollowsIt) {
    testing::AudioFixture<SdlMixerAudioDevice> fx("dummy");
    fx.source.SetClip(testing::SilentClip("bgm", 5.0));
    fx.source.SetLoop(true);
    fx.source.Play();
    // A limit in real time, so an output that does not open fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fx.device.IsOutputOpen() && std::chrono::steady_clock::now() < giveUp) {
        fx.loop.RunFrame();
        EXPECT_TRUE(fx.source.IsPlaying());
        // Frames on the manual clock take almost no real time, so the pause gives the worker a
        // chance to finish. The clip loops, so it does not matter how many frames go by.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fx.device.IsOutputOpen()) << "the frame's Update takes the opened output up";
    EXPECT_TRUE(fx.source.IsPlaying());
    fx.source.Stop();
    EXPECT_FALSE(fx.source.IsPlaying());
}

TEST(SdlMixerAudioDevice, AnOutputThatFailsToOpenKeepsTimeSilentlyWithOneLogLine) {
    LogCapture log;
    auto clip = testing::SilentClip("click", 0.5);
    SdlMixerAudioDevice device("no_such_driver");
    AudioVoice music = device.Play(clip, true, 1);
    AudioVoice shot = device.Play(clip, false, 1);
    // Returns false for an unknown driver, but the voices already handed out stay valid and keep
    // running on Update's time.
    EXPECT_FALSE(device.FinishOpening());
    device.Update(0.4);
    EXPECT_TRUE(device.IsActive(shot));
    device.Update(0.2);
    EXPECT_FALSE(device.IsActive(shot)) << "a sound ends when its clip would have";
    EXPECT_TRUE(device.IsActive(music));
    // 0.4 + 0.2 = 0.6 s have passed: the one-shot ended at 0.5, while the loop wrapped once and
    // stands at 0.1.
    EXPECT_NEAR(device.GetPosition(music), 0.1, 1e-9);
    // One line for the whole device, although two sounds were requested from it.
    EXPECT_EQ(log.Count("Audio: no sound output"), 1u);
    EXPECT_EQ(log.Count("no_such_driver"), 1u) << "the line says why";
    // Clips still decode, on the silent decoder.
    EXPECT_NEAR(testing::SilentClip("after", 0.25)->GetDuration(), 0.25, 1e-4);
}

// The open runs on a worker: decoding, freeing a clip and closing wait for it or defer to its end.
TEST(SdlMixerAudioDevice, ClipsAndTheDeviceMayGoWhileTheOutputIsStillOpening) {
    auto before = testing::SilentClip("before", 1.0);
    // Eight rounds, because how far the worker has got when the device closes differs from run to
    // run. Each round destroys the device without waiting for the open.
    for (int i = 0; i < 8; ++i) {
        auto released = testing::SilentClip("released", 0.5);
        auto played = testing::SilentClip("played", 0.5);
        SdlMixerAudioDevice device("dummy");
        device.Play(before, true, 1);
        device.Play(played, false, 1);
        played.reset();  // the device's voice holds it until the device goes
        released.reset();
        // Every second round also decodes a clip while the open may still be running; the other
        // rounds go straight to closing.
        if (i % 2) {
            EXPECT_NEAR(testing::SilentClip("during", 0.25)->GetDuration(), 0.25, 1e-4);
        }
    }
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    // A last device is opened fully and plays a clip decoded before all the rounds, so both the
    // audio session and the old clip must have survived them.
    SdlMixerAudioDevice device("dummy");
    ASSERT_TRUE(device.FinishOpening()) << "the session is whole after closes during the open";
    EXPECT_TRUE(device.IsActive(device.Play(before, true, 1)));
}

}  // namespace
}  // namespace engine
