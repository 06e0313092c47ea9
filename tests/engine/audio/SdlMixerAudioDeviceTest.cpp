#include "engine/audio/SdlMixerAudioDevice.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "WavBytes.h"

namespace engine {
namespace {

// The real backend on SDL's silent driver: the mixer runs and mixes, nothing is heard.
TEST(SdlMixerAudioDevice, PlaysPausesAndStopsVoicesOnMixerChannels) {
    auto clip = testing::SilentClip("bgm", 5.0);  // long enough never to end during the test
    SdlMixerAudioDevice device("dummy");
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

TEST(SdlMixerAudioDevice, SourceDrivesTheMixerLikeTheNullDevice) {
    testing::AudioFixture<SdlMixerAudioDevice> fx("dummy");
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
    std::shared_ptr<const AudioClip> clip;
    {
        SdlMixerAudioDevice device("dummy");
        clip = testing::SilentClip("late", 1.0);
        device.Play(clip, true, 1);
    }
    // Decoding again after the output closed falls back to the silent decoder.
    auto after = testing::SilentClip("after", 0.25);
    EXPECT_NEAR(after->GetDuration(), 0.25, 1e-4);
    clip.reset();
}

}  // namespace
}  // namespace engine
