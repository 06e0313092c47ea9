#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource(AudioDevice& device) : device(device) {
    oneShots.reserve(8);
}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    if (value == clip) return;
    device.Stop(mainVoice);
    mainVoice = {};
    clip = std::move(value);
}

void AudioSource::Play() {
    device.Stop(mainVoice);
    mainVoice = {};
    if (!clip) {
        Log::Write("AudioSource: Play with no clip; nothing plays");
        return;
    }
    mainVoice = device.Play(clip, loop, LevelOf(1));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Write("AudioSource: PlayOneShot with no clip; nothing plays");
        return;
    }
    DropEndedOneShots();
    const float scale = std::max(volumeScale, 0.0f);
    AudioVoice voice = device.Play(std::move(oneShot), false, LevelOf(scale));
    if (!voice.IsNone()) oneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
    device.Stop(mainVoice);
    mainVoice = {};
    for (const OneShot& shot : oneShots) device.Stop(shot.voice);
    oneShots.clear();
}

void AudioSource::Pause() {
    device.SetPaused(mainVoice, true);
    for (const OneShot& shot : oneShots) device.SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    device.SetPaused(mainVoice, false);
    for (const OneShot& shot : oneShots) device.SetPaused(shot.voice, false);
}

bool AudioSource::IsPlaying() const {
    auto sounding = [this](AudioVoice voice) { return device.IsActive(voice) && !device.IsPaused(voice); };
    return sounding(mainVoice) ||
           std::any_of(oneShots.begin(), oneShots.end(), [&](const OneShot& s) { return sounding(s.voice); });
}

double AudioSource::GetTime() const {
    return device.GetPosition(mainVoice);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyLevel();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyLevel();
}

void AudioSource::ApplyLevel() {
    device.SetVolume(mainVoice, LevelOf(1));
    for (const OneShot& shot : oneShots) device.SetVolume(shot.voice, LevelOf(shot.scale));
}

void AudioSource::DropEndedOneShots() {
    std::erase_if(oneShots, [this](const OneShot& s) { return !device.IsActive(s.voice); });
}

}  // namespace engine
