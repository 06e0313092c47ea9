#pragma once
// One place sound comes from: a clip that plays (once or looping) plus any number of overlapping
// one-shots, under one volume, mute and pause. Holds its voices on an AudioDevice that outlives it;
// stops them when destroyed. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioSource {
  public:
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // ---- clip
    // A different clip stops the one playing (one-shots play on). Null takes the clip off.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }
    // Read when Play starts the clip; a clip already playing keeps the setting it started with.
    void SetLoop(bool value) { loop = value; }
    bool IsLooping() const { return loop; }

    // ---- playback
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

  private:
    struct OneShot {
        AudioVoice voice;
        float scale;
    };
    float LevelOf(float scale) const { return mute ? 0 : volume * scale; }
    void ApplyLevel();
    void DropEndedOneShots();

    AudioDevice& device;
    std::shared_ptr<const AudioClip> clip;
    AudioVoice mainVoice;
    std::vector<OneShot> oneShots;  // capacity kept: a burst of effects allocates once
    float volume = 1;
    bool loop = false;
    bool mute = false;
};

}  // namespace engine
