/*
 * Checks the silent device by itself: voice handles, the limit on voices, empty clips and
 * registration as the current device. Time moves only through Update, so a test decides exactly
 * when a sound ends.
 */
#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

#include "WavBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(NullAudioDevice, StaleHandleReadsInactiveAfterItsSlotIsReused) {
    NullAudioDevice device;
    auto clip = testing::SilentClip("blip", 0.1);
    AudioVoice first = device.Play(clip, false, 1);
    // 0.2 s is past the 0.1 s clip, so the voice ends and its slot is free for the next Play.
    device.Update(0.2);
    ASSERT_FALSE(device.IsActive(first));
    // Looping, so that this sound cannot end on its own and hide what the calls on the stale
    // handle do.
    AudioVoice second = device.Play(clip, true, 1);
    ASSERT_EQ(second.index1, first.index1) << "the freed slot is reused";
    EXPECT_TRUE(device.IsActive(second));
    EXPECT_FALSE(device.IsActive(first));
    device.Stop(first);  // must not touch the new sound
    device.SetPaused(first, true);
    EXPECT_TRUE(device.IsActive(second));
    EXPECT_FALSE(device.IsPaused(second));
}

TEST(NullAudioDevice, WhenEveryVoiceIsBusyANewSoundIsRefusedWithALogLine) {
    NullAudioDevice device;
    auto clip = testing::SilentClip("loop", 0.1);
    std::vector<AudioVoice> voices;
    // Loops hold their slots until stopped, so this fills every voice whatever the device's limit
    // is.
    for (int i = 0; i < device.GetVoiceCount(); ++i) voices.push_back(device.Play(clip, true, 1));
    LogCapture log;
    Log::SetQuiet(true);
    AudioVoice refused = device.Play(clip, true, 1);
    Log::SetQuiet(false);
    EXPECT_TRUE(refused.IsNone());
    EXPECT_TRUE(log.Contains("voices busy"));
    for (AudioVoice v : voices) EXPECT_TRUE(device.IsActive(v));
    device.Stop(voices[5]);
    EXPECT_FALSE(device.Play(clip, false, 1).IsNone()) << "a stopped voice frees its slot";
}

TEST(NullAudioDevice, EmptyClipIsOverAtOnce) {
    NullAudioDevice device;
    auto empty = AudioClip::LoadFromMemory("empty", testing::WavBytes(0));
    EXPECT_EQ(empty->GetDuration(), 0);
    // No Update is needed: a clip of zero length reads inactive right after Play.
    EXPECT_FALSE(device.IsActive(device.Play(empty, false, 1)));
}

TEST(NullAudioDevice, CreateHeadlessGivesTheNullDevice) {
    auto device = AudioDevice::Create(true);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    // A device registers itself as the current one while it lives, and destroying it clears the
    // entry.
    EXPECT_EQ(AudioDevice::Current(), device.get());
    device.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
}

}  // namespace
}  // namespace engine
