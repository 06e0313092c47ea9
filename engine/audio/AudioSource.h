#pragma once
// A component that sounds: a clip that plays (once or looping) plus any number of overlapping one-shots,
// under one volume, mute and pause. Its sounds play on the current AudioDevice; they stop when the
// component is disabled, its object goes inactive, or it is destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() { oneShots.reserve(8); }
    // A copy (Instantiate) takes the settings and the clip, not the sounds playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // ---- clip
    // A different clip stops the one playing (one-shots play on). Null takes the clip off.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }
    // Read when Play starts the clip; a clip already playing keeps the setting it started with.
    void SetLoop(bool value) { loop = value; }
    bool IsLooping() const { return loop; }

    // ---- playback (ignored, with a log line, while the component is disabled or its object inactive)
    // Starts the clip from its beginning, replacing the clip's sound if it was playing or paused.
    void Play();
    // Plays a clip once over whatever is sounding; volumeScale multiplies the source volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    void Stop();     // the clip and every one-shot
    void Pause();    // the clip and every one-shot sounding now
    void UnPause();  // whatever Pause held
    // True while the clip or any one-shot sounds; false while paused.
    bool IsPlaying() const;
    // Seconds into the clip's sound; 0 when it is not playing.
    double GetTime() const;

    // ---- level
    void SetVolume(float value);  // 0..1; applies at once to everything sounding
    float GetVolume() const { return volume; }
    // A muted source keeps playing and keeping time, silently.
    void SetMute(bool value);
    bool IsMuted() const { return mute; }

  protected:
    void OnDisable() override { Stop(); }

  private:
    struct OneShot {
        AudioVoice voice;
        float scale;
    };
    // The device holding this source's sounds; null once that device is gone.
    AudioDevice* SoundingDevice() const;
    // The device new sounds go to; null (logged) when there is none or the source may not play.
    AudioDevice* DeviceToPlay(const char* call);
    float LevelOf(float scale) const { return mute ? 0 : volume * scale; }
    void ApplyLevel();

    std::shared_ptr<const AudioClip> clip;
    std::uint64_t deviceSerial = 0;  // the device mainVoice and oneShots belong to
    AudioVoice mainVoice;
    std::vector<OneShot> oneShots;  // capacity kept: a burst of effects allocates once
    float volume = 1;
    bool loop = false;
    bool mute = false;
};

}  // namespace engine
