#pragma once
// Plays on the sound output through SDL_mixer. Every clip, music included, is a decoded chunk on a
// mixer channel: the mixer's single music stream could not carry two music sources at once.
// The output opens on a worker thread, so the first frames never wait for the system's sound drivers.
// Until it is open, and for good when it fails to (one log line), the device keeps time silently as the
// null device does. Once it opens, a loop asked for before (the music) starts from its beginning; a
// one-shot asked for before ends there, since an effect heard late is worse than none.
// Owned by the runtime; closes the output when destroyed, waiting for an open still running.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/VoiceTable.h"

namespace engine {

class SdlMixerAudioDevice final : public AudioDevice {
  public:
    // driver null lets SDL choose the output ("dummy" plays silently in real time, for tests).
    explicit SdlMixerAudioDevice(const char* driver = nullptr);
    ~SdlMixerAudioDevice() override;

    // Waits for the output's open to end and takes it up, as Update does once it has ended. True
    // when the device plays on the output.
    bool FinishOpening();
    bool IsOutputOpen() const { return output == Output::Open; }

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
    enum class Output { Opening, Open, Silent };
    void TakeUpOpening(bool wait);
    void StartWhatWasAskedFor();

    detail::VoiceTable voices;  // slot index == mixer channel
    Output output = Output::Opening;
};

}  // namespace engine
