/*
 * Turns one component's settings into voices on the current device. The voice handles mean
 * something only on the device whose serial was stored when they were started, so each call first
 * compares serials. DeviceToPlay adopts a new device before starting a sound, while the other
 * calls go through SoundingDevice and leave the device alone when the serials differ.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// deviceSerial stays 0 in the copy, and device serials start at 1, so the copy matches no device
// until it plays something itself.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop), mute(other.mute) {
    oneShots.reserve(8);
}

AudioSource::~AudioSource() {
    Stop();
}

// Compares serials rather than pointers, since a new device could sit at the address of a
// destroyed one.
AudioDevice* AudioSource::SoundingDevice() const {
    AudioDevice* device = AudioDevice::Current();
    return device && device->GetSerial() == deviceSerial ? device : nullptr;
}

AudioDevice* AudioSource::DeviceToPlay(const char* call) {
    AudioDevice* device = AudioDevice::Current();
    if (!device) {
        Log::Format("AudioSource on '{}': {} with no audio device; nothing plays", GetName(), call);
        return nullptr;
    }
    if (!IsEnabled() || !GetGameObject().IsActiveInHierarchy()) {
        Log::Format("AudioSource on '{}': {} while disabled; nothing plays", GetName(), call);
        return nullptr;
    }
    // Old handles must be dropped before the new serial is stored, otherwise they would be taken
    // for voices of this device.
    if (device->GetSerial() != deviceSerial) {  // sounds on an earlier device went with it
        mainVoice = {};
        oneShots.clear();
        deviceSerial = device->GetSerial();
    }
    return device;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // Setting the same clip again returns here, so its sound plays on uninterrupted.
    if (value == clip) return;
    if (AudioDevice* device = SoundingDevice()) device->Stop(mainVoice);
    mainVoice = {};
    clip = std::move(value);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Format("AudioSource on '{}': Play with no clip; nothing plays", GetName());
        return;
    }
    AudioDevice* device = DeviceToPlay("Play");
    if (!device) return;
    // Without this stop, overwriting mainVoice would lose the only handle to the old sound, and a
    // looping one could no longer be stopped from here.
    device->Stop(mainVoice);
    mainVoice = device->Play(clip, loop, LevelOf(1));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Format("AudioSource on '{}': PlayOneShot with no clip; nothing plays", GetName());
        return;
    }
    AudioDevice* device = DeviceToPlay("PlayOneShot");
    if (!device) return;
    // Ended one-shots are swept out only here and in the clearing calls, so the list may hold
    // finished voices in between. Paused ones are still active and stay.
    std::erase_if(oneShots, [device](const OneShot& s) { return !device->IsActive(s.voice); });
    // A negative scale becomes 0; there is no upper limit at this point, so volume 0.5 with scale
    // 3 asks the device for 1.5.
    const float scale = std::max(volumeScale, 0.0f);
    AudioVoice voice = device->Play(std::move(oneShot), false, LevelOf(scale));
    // With every voice busy the handle is none, and there is nothing to keep track of.
    if (!voice.IsNone()) oneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
    if (AudioDevice* device = SoundingDevice()) {
        device->Stop(mainVoice);
        for (const OneShot& shot : oneShots) device->Stop(shot.voice);
    }
    // Cleared even when the device is gone, so no stale handle remains.
    mainVoice = {};
    oneShots.clear();
}

void AudioSource::Pause() {
    AudioDevice* device = SoundingDevice();
    if (!device) return;
    device->SetPaused(mainVoice, true);
    for (const OneShot& shot : oneShots) device->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    AudioDevice* device = SoundingDevice();
    if (!device) return;
    device->SetPaused(mainVoice, false);
    for (const OneShot& shot : oneShots) device->SetPaused(shot.voice, false);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = SoundingDevice();
    if (!device) return false;
    auto sounding = [device](AudioVoice voice) {
        return device->IsActive(voice) && !device->IsPaused(voice);
    };
    return sounding(mainVoice) ||
           std::any_of(oneShots.begin(), oneShots.end(), [&](const OneShot& s) { return sounding(s.voice); });
}

double AudioSource::GetTime() const {
    const AudioDevice* device = SoundingDevice();
    return device ? device->GetPosition(mainVoice) : 0;
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyLevel();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyLevel();
}

// Recomputes each level from the stored scale instead of adjusting the last one, so unmuting
// restores the right values. A one-shot of scale 0.5 goes from 0.25 to 0.5 when the volume rises
// from 0.5 to 1.
void AudioSource::ApplyLevel() {
    AudioDevice* device = SoundingDevice();
    if (!device) return;
    device->SetVolume(mainVoice, LevelOf(1));
    for (const OneShot& shot : oneShots) device->SetVolume(shot.voice, LevelOf(shot.scale));
}

}  // namespace engine
