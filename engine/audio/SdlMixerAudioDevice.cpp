#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/detail/ClipData.h"
#include "engine/audio/detail/MixerSession.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlMixerAudioDevice::SdlMixerAudioDevice(const char* driver) : voices(detail::MixerSession::voiceCount) {
    std::string error;
    if (!detail::MixerSession::OpenForPlayback(driver, error))
        throw std::runtime_error(fmt::format("cannot open the sound output: {}", error));
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (int i = 0; i < voices.Size(); ++i) voices.At(i).clip.reset();
    detail::MixerSession::ClosePlayback();
}

AudioVoice SdlMixerAudioDevice::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    if (!clip) {
        Log::Write("Audio: Play without a clip ignored");
        return {};
    }
    // We pick the channel ourselves so its volume is set before the first sample mixes.
    for (int channel = 0; channel < voices.Size(); ++channel) {
        if (Mix_Playing(channel)) continue;
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, clip->GetData().chunk, loop ? -1 : 0) < 0) {
            Log::Format("Audio: cannot play '{}': {}", clip->GetName(), Mix_GetError());
            return {};
        }
        return voices.Claim(channel, std::move(clip), loop, volume);
    }
    Log::Format("Audio: all {} voices busy; '{}' not played", voices.Size(), clip->GetName());
    return {};
}

void SdlMixerAudioDevice::Stop(AudioVoice voice) {
    if (auto* slot = voices.Find(voice)) {
        Mix_HaltChannel(static_cast<int>(voice.index1 - 1));
        slot->clip.reset();
    }
}

void SdlMixerAudioDevice::SetPaused(AudioVoice voice, bool paused) {
    auto* slot = voices.Find(voice);
    if (!slot) return;
    const int channel = static_cast<int>(voice.index1 - 1);
    paused ? Mix_Pause(channel) : Mix_Resume(channel);
    slot->paused = paused;
}

void SdlMixerAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (auto* slot = voices.Find(voice)) {
        slot->volume = std::clamp(volume, 0.0f, 1.0f);
        Mix_Volume(static_cast<int>(voice.index1 - 1), MixVolume(volume));
    }
}

bool SdlMixerAudioDevice::IsActive(AudioVoice voice) const {
    // The mixer ends channels on its own thread; ask it rather than trust the last Update.
    return voices.Find(voice) && Mix_Playing(static_cast<int>(voice.index1 - 1));
}

bool SdlMixerAudioDevice::IsPaused(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot && slot->paused && IsActive(voice);
}

double SdlMixerAudioDevice::GetPosition(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot ? slot->Position() : 0;
}

void SdlMixerAudioDevice::Update(double unscaledSeconds) {
    for (int channel = 0; channel < voices.Size(); ++channel) {
        detail::VoiceSlot& slot = voices.At(channel);
        if (!slot.clip) continue;
        if (!Mix_Playing(channel))
            slot.clip.reset();  // ended: let the clip go
        else if (!slot.paused)
            slot.elapsed += unscaledSeconds;
    }
}

}  // namespace engine
