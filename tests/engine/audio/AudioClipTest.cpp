#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "WavBytes.h"

namespace engine {
namespace {

const std::string sfxFolder = std::string(ZORV_SOURCE_DIR) + "/assets/ZorvResources/Sounds/SFX/";

TEST(AudioClip, DecodedWavKeepsItsExactLength) {
    struct Case {
        std::int64_t frames;
        int rate;
        int channels;
        double seconds;
    };
    // Other rates and mono are converted to the mixer's format without changing the length.
    for (const Case& c :
         {Case{44100, 44100, 1, 1.0}, Case{11025, 22050, 2, 0.5}, Case{4410, 44100, 2, 0.1}}) {
        auto clip = AudioClip::LoadFromMemory("tone", testing::WavBytes(c.frames, c.rate, c.channels));
        EXPECT_NEAR(clip->GetDuration(), c.seconds, 1e-4) << c.frames << " frames at " << c.rate;
        EXPECT_EQ(clip->GetFrequency(), 44100);
        EXPECT_EQ(clip->GetChannels(), 2);
        EXPECT_EQ(clip->GetName(), "tone");
    }
}

TEST(AudioClip, UnreadableBytesThrowNamingTheClip) {
    const std::string text = "this is not a sound file at all, just some words";
    try {
        AudioClip::LoadFromMemory("sfx_broken", std::as_bytes(std::span(text)));
        FAIL() << "garbage decoded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sfx_broken"), std::string::npos) << e.what();
    }
    EXPECT_THROW(AudioClip::LoadFromMemory("sfx_empty", {}), std::runtime_error);
    EXPECT_THROW(AudioClip::LoadFromFile(sfxFolder + "no_such_sound.wav"), std::runtime_error);
}

// The committed effects decode through the same path the game uses; lengths are the generator's.
TEST(AudioClip, CommittedWavAndMp3DecodeToTheirLength) {
    auto wav = AudioClip::LoadFromFile(sfxFolder + "sfx_3item_match.wav");
    EXPECT_EQ(wav->GetName(), "sfx_3item_match");
    EXPECT_NEAR(wav->GetDuration(), 0.9, 1e-4);

    // The encoder's delay and padding are trimmed on decode, so an mp3 keeps its length too.
    auto mp3 = AudioClip::LoadFromFile(sfxFolder + "sfx_click.mp3");
    EXPECT_EQ(mp3->GetName(), "sfx_click");
    EXPECT_NEAR(mp3->GetDuration(), 0.12, 0.002);
}

}  // namespace
}  // namespace engine
