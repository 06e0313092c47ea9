#include "engine/audio/detail/MixerSession.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cassert>

#include "engine/core/Log.h"

namespace engine::detail {

bool MixerSession::Open(const char* driver, std::string& error) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        error = SDL_GetError();
        return false;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & wanted) != wanted)
        Log::Format("Audio: mixer lacks a decoder: {}", Mix_GetError());
    // No allowed changes: SDL converts to the output itself, and every clip keeps one format.
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, channels, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(voiceCount);
    return true;
}

void MixerSession::Close() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state = State::Closed;
}

bool MixerSession::OpenForPlayback(const char* driver, std::string& error) {
    assert(state != State::Playback && "one playing AudioDevice at a time");
    if (state != State::Closed) Close();
    if (!Open(driver, error)) return false;
    state = State::Playback;
    return true;
}

void MixerSession::ClosePlayback() {
    if (state == State::Playback) Close();
}

bool MixerSession::EnsureDecoder(std::string& error) {
    if (state != State::Closed) return true;
    if (!Open("dummy", error)) return false;
    state = State::Decoding;
    return true;
}

}  // namespace engine::detail
