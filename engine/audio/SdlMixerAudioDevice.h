#pragma once
// Plays on the sound output through SDL_mixer. Every clip, music included, is a decoded chunk on a
// mixer channel: the mixer's single music stream could not carry two music sources at once.
// Owned by the runtime; closes the output when destroyed.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/VoiceTable.h"

namespace engine {

class SdlMixerAudioDevice final : public AudioDevice {
  public:
    // driver null lets SDL choose the output ("dummy" plays silently in real time, for tests).
    // Throws std::runtime_error when no output opens.
    explicit SdlMixerAudioDevice(const char* driver = nullptr);
    ~SdlMixerAudioDevice() override;

    AudioVoice Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
    void Stop(AudioVoice voice) override;
    void SetPaused(AudioVoice voice, bool paused) override;
    void SetVolume(AudioVoice voice, float volume) override;
    bool IsActive(AudioVoice voice) const override;
    bool IsPaused(AudioVoice voice) const override;
    double GetPosition(AudioVoice voice) const override;
    int GetVoiceCount() const override { return voices.Size(); }
    void Update(double unscaledSeconds) override;

  private:
    detail::VoiceTable voices;  // slot index == mixer channel
};

}  // namespace engine
