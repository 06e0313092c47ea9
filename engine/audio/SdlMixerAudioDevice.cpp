/*
 * Plays clips on SDL_mixer channels and keeps a voice table in step with them, one slot per
 * channel. Construction starts the output opening; FinishOpening or Update takes up the result,
 * which moves output from Opening to Open or Silent for good. Until it is Open, calls change the
 * table alone and Update advances its time. After that the same calls drive the mixer too, and
 * Update lets go of clips whose channels have ended.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/audio/detail/ClipData.h"
#include "engine/audio/detail/MixerSession.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Adding a half makes the cast round to nearest: 0.7 gives 89.6 + 0.5 = 90.1, so 90 of 128 rather
// than 89.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlMixerAudioDevice::SdlMixerAudioDevice(const char* driver) : voices(detail::MixerSession::voiceCount) {
    detail::MixerSession::BeginPlayback(driver);
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // The mixer's thread reads the chunks, so the channels stop before the clips go.
    if (output == Output::Open) Mix_HaltChannel(-1);
    // Released before the session closes: the table outlives this body, and its clips could
    // otherwise free their chunks after the mixer had shut. During an open, MixerSession queues
    // such chunks until the worker is joined.
    for (int i = 0; i < voices.Size(); ++i) voices.At(i).clip.reset();
    detail::MixerSession::ClosePlayback();
}

bool SdlMixerAudioDevice::FinishOpening() {
    if (output == Output::Opening) TakeUpOpening(true);
    return output == Output::Open;
}

void SdlMixerAudioDevice::TakeUpOpening(bool wait) {
    std::string error;
    switch (detail::MixerSession::PlaybackOutcome(wait, error)) {
        case detail::MixerSession::Outcome::Opening:
            return;
        case detail::MixerSession::Outcome::Failed:
            Log::Format("Audio: no sound output ({}); playing silently", error);
            output = Output::Silent;
            return;
        case detail::MixerSession::Outcome::Open:
            output = Output::Open;
            StartWhatWasAskedFor();
            return;
    }
}

void SdlMixerAudioDevice::StartWhatWasAskedFor() {
    for (int channel = 0; channel < voices.Size(); ++channel) {
        detail::VoiceSlot& slot = voices.At(channel);
        if (!slot.clip) continue;
        if (!slot.loop) {
            slot.clip.reset();
            continue;
        }
        // Silent until paused, if it was, so no sample of a paused loop is heard.
        Mix_Volume(channel, 0);
        // The channel is the slot's index and the generation is untouched, so the handle given out
        // before still names this loop.
        if (Mix_PlayChannel(channel, slot.clip->GetData().chunk, -1) < 0) {
            Log::Format("Audio: cannot play '{}': {}", slot.clip->GetName(), Mix_GetError());
            slot.clip.reset();
            continue;
        }
        if (slot.paused) Mix_Pause(channel);
        Mix_Volume(channel, MixVolume(slot.volume));
        // Drops the time counted silently, since the mixer starts the clip at its beginning.
        slot.elapsed = 0;
    }
}

AudioVoice SdlMixerAudioDevice::Play(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    if (!clip) {
        Log::Write("Audio: Play without a clip ignored");
        return {};
    }
    if (output != Output::Open) {
        // Copied rather than moved: the busy message below still reads the clip's name.
        AudioVoice voice = voices.ClaimSilent(clip, loop, volume);
        if (!voice.IsNone()) return voice;
    } else {
        // We pick the channel ourselves so its volume is set before the first sample mixes.
        for (int channel = 0; channel < voices.Size(); ++channel) {
            // A paused channel counts as playing too, so its voice is not taken over.
            if (Mix_Playing(channel)) continue;
            Mix_Volume(channel, MixVolume(volume));
            if (Mix_PlayChannel(channel, clip->GetData().chunk, loop ? -1 : 0) < 0) {
                Log::Format("Audio: cannot play '{}': {}", clip->GetName(), Mix_GetError());
                return {};
            }
            // The new generation makes handles to the slot's earlier sound stale, even if Update
            // has not yet cleared it.
            return voices.Claim(channel, std::move(clip), loop, std::clamp(volume, 0.0f, 1.0f));
        }
    }
    Log::Format("Audio: all {} voices busy; '{}' not played", voices.Size(), clip->GetName());
    return {};
}

void SdlMixerAudioDevice::Stop(AudioVoice voice) {
    if (auto* slot = voices.Find(voice)) {
        // index1 counts from 1, so index1 1 is channel 0. The halt comes first because the slot
        // may hold the last reference to the chunk being mixed.
        if (output == Output::Open) Mix_HaltChannel(static_cast<int>(voice.index1 - 1));
        slot->clip.reset();
    }
}

void SdlMixerAudioDevice::SetPaused(AudioVoice voice, bool paused) {
    auto* slot = voices.Find(voice);
    if (!slot) return;
    const int channel = static_cast<int>(voice.index1 - 1);
    if (output == Output::Open) paused ? Mix_Pause(channel) : Mix_Resume(channel);
    slot->paused = paused;
}

void SdlMixerAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (auto* slot = voices.Find(voice)) {
        slot->volume = std::clamp(volume, 0.0f, 1.0f);
        if (output == Output::Open) Mix_Volume(static_cast<int>(voice.index1 - 1), MixVolume(volume));
    }
}

bool SdlMixerAudioDevice::IsActive(AudioVoice voice) const {
    if (!voices.Find(voice)) return false;
    // The mixer ends channels on its own thread; ask it rather than trust the last Update.
    return output != Output::Open || Mix_Playing(static_cast<int>(voice.index1 - 1));
}

bool SdlMixerAudioDevice::IsPaused(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot && slot->paused && IsActive(voice);
}

// Reads the time summed by Update, so the position moves once per Update and not with the mixer.
double SdlMixerAudioDevice::GetPosition(AudioVoice voice) const {
    const auto* slot = voices.Find(voice);
    return slot ? slot->Position() : 0;
}

void SdlMixerAudioDevice::Update(double unscaledSeconds) {
    if (output == Output::Opening) TakeUpOpening(false);
    if (output != Output::Open) {
        voices.AdvanceSilent(unscaledSeconds);
        return;
    }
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
