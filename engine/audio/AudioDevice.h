#pragma once
// Where sounds play: a fixed set of voices, each playing one clip once or looping. AudioSource drives it.
// Owned by the runtime; one at a time (Current()). Main thread only.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/FrameLoop.h"

namespace engine {

class AudioDevice {
  public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The null device when headless; otherwise SDL_mixer on the system's sound output, which opens
    // behind the first frames and keeps time silently when no output opens (logged): a machine without
    // sound still plays, silently, with the same timing.
    static std::unique_ptr<AudioDevice> Create(bool headless);
    static AudioDevice* Current() { return current; }
    // Tells devices apart over time, where an address could be reused by the next one.
    std::uint64_t GetSerial() const { return serial; }

    // ---- voices
    // Starts the clip from its beginning. Returns none (logged) when every voice is busy.
    virtual AudioVoice Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetPaused(AudioVoice voice, bool paused) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;  // 0..1
    // Started and not yet ended or stopped; a paused voice is still active. Stale handles read false.
    virtual bool IsActive(AudioVoice voice) const = 0;
    virtual bool IsPaused(AudioVoice voice) const = 0;
    virtual double GetPosition(AudioVoice voice) const = 0;  // seconds into the clip
    virtual int GetVoiceCount() const = 0;

    // ---- time
    // Sound runs in real time whatever the time scale: advance by unscaled seconds once per frame.
    virtual void Update(double unscaledSeconds) = 0;
    // Calls Update with the frame's unscaled delta at the start of every frame, so everything in the
    // frame sees the same ended sounds. The hook goes when the device does.
    void AttachTo(FrameLoop& loop);

  private:
    std::uint64_t serial;  // unique in the process
    FrameLoop* attachedLoop = nullptr;
    FrameLoop::HookId hook = 0;
    static inline AudioDevice* current = nullptr;
    static inline std::uint64_t lastSerial = 0;
};

}  // namespace engine
