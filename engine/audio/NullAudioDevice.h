#pragma once
// A device that plays nothing but keeps time as if it did: a voice ends when its clip would have, so
// waits on the end of a sound behave as on a real device. Under --headless and in tests.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/VoiceTable.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
  public:
    NullAudioDevice();

    AudioVoice Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(AudioVoice voice) override;
    void SetPaused(AudioVoice voice, bool paused) override;
    void SetVolume(AudioVoice voice, float volume) override;
    bool IsActive(AudioVoice voice) const override;
    bool IsPaused(AudioVoice voice) const override;
    double GetPosition(AudioVoice voice) const override;
    int GetVoiceCount() const override { return voices.Size(); }
    void Update(double unscaledSeconds) override;

    // What a test listens for instead of sound.
    float GetVolume(AudioVoice voice) const;

  private:
    detail::VoiceTable voices;
};

}  // namespace engine
