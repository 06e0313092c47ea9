/*
 * Implements the device calls as bookkeeping on a voice table, with no sound output behind it.
 * Play claims a slot and returns its handle; the other voice calls look the handle up again, and
 * do nothing or return false or 0 when no slot is found. Time moves only through Update.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/audio/detail/MixerSession.h"
#include "engine/core/Log.h"

namespace engine {

NullAudioDevice::NullAudioDevice() : voices(detail::MixerSession::voiceCount) {}

AudioVoice NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    if (!clip) {
        Log::Write("Audio: Play without a clip ignored");
        return {};
    }
    // The clip is passed on without a move because the busy message below still reads its name.
    AudioVoice voice = voices.ClaimSilent(clip, loop, volume);
    if (!voice.IsNone()) return voice;
    Log::Format("Audio: all {} voices busy; '{}' not played", voices.Size(), clip->GetName());
    return {};
}

void NullAudioDevice::Stop(AudioVoice voice) {
    // Stopping also gives up the slot's share of the clip, so a released clip can be freed.
    if (auto* slot = voices.Find(voice)) slot->clip.reset();
}

void NullAudioDevice::SetPaused(AudioVoice voice, bool paused) {
    if (auto* slot = voices.Find(voice)) slot->paused = paused;
}

void NullAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (auto* slot = voices.Find(voice)) slot->volume = std::clamp(volume, 0.0f, 1.0f);
}

// Does not look at the pause flag, so a paused voice still counts as active.
bool NullAudioDevice::IsActive(AudioVoice voice) const {
    return voices.Find(voice) != nullptr;
}

bool NullAudioDevice::IsPaused(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot && slot->paused;
}

double NullAudioDevice::GetPosition(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot ? slot->Position() : 0;
}

float NullAudioDevice::GetVolume(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot ? slot->volume : 0;
}

// No clock is read here: voices advance by exactly the seconds handed in, so a caller can step
// through a long clip at once.
void NullAudioDevice::Update(double unscaledSeconds) {
    voices.AdvanceSilent(unscaledSeconds);
}

}  // namespace engine
