#include "engine/audio/detail/MixerSession.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <cassert>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

// What the worker opening the output hands back; read only once it is joined.
struct PlaybackOpen {
    SDL_Thread* worker = nullptr;  // SDL's own, so its per-thread error text is freed when it ends
    std::atomic<bool> done{false};
    bool opened = false;
    std::string error;
};

std::unique_ptr<PlaybackOpen> pending;
std::vector<Mix_Chunk*> freedWhileOpening;
std::string playbackFailure;  // why the last open for playing failed
bool driverHinted = false;

// Set and reset on the main thread only: SDL's hints are not safe to change while another thread reads.
void HintDriver(const char* driver) {
    if (!driver) return;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    driverHinted = true;
}

void ResetDriverHint() {
    if (driverHinted) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    driverHinted = false;
}

}  // namespace

// On the driver hinted, if any. Runs on the worker when opening for playing: it touches SDL and the
// mixer, nothing of this class.
bool MixerSession::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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

void MixerSession::BeginPlayback(const char* driver) {
    assert(state != State::Playback && state != State::Opening && "one playing AudioDevice at a time");
    if (state != State::Closed) Close();
    HintDriver(driver);
    state = State::Opening;
    pending = std::make_unique<PlaybackOpen>();
    pending->worker = SDL_CreateThread(
        [](void* data) {
            auto* open = static_cast<PlaybackOpen*>(data);
            open->opened = Open(open->error);
            open->done.store(true, std::memory_order_release);
            return 0;
        },
        "audio open", pending.get());
    if (!pending->worker) {
        pending->error = SDL_GetError();
        pending->done.store(true, std::memory_order_relaxed);
    }
}

void MixerSession::SettleOpening() {
    if (pending->worker) SDL_WaitThread(pending->worker, nullptr);
    ResetDriverHint();
    state = pending->opened ? State::Playback : State::Closed;
    playbackFailure = pending->error;
    pending.reset();
    for (Mix_Chunk* chunk : freedWhileOpening) Mix_FreeChunk(chunk);
    freedWhileOpening.clear();
}

MixerSession::Outcome MixerSession::PlaybackOutcome(bool wait, std::string& error) {
    if (state == State::Opening) {
        if (!wait && !pending->done.load(std::memory_order_acquire)) return Outcome::Opening;
        SettleOpening();
    }
    if (state == State::Playback) return Outcome::Open;
    error = playbackFailure;
    return Outcome::Failed;
}

void MixerSession::ClosePlayback() {
    if (state == State::Opening) SettleOpening();
    if (state == State::Playback) Close();
}

bool MixerSession::EnsureDecoder(std::string& error) {
    if (state == State::Opening) SettleOpening();
    if (state != State::Closed) return true;
    HintDriver("dummy");
    const bool opened = Open(error);
    ResetDriverHint();
    if (!opened) return false;
    state = State::Decoding;
    return true;
}

void MixerSession::FreeChunk(Mix_Chunk* chunk) {
    if (state == State::Opening)
        freedWhileOpening.push_back(chunk);
    else
        Mix_FreeChunk(chunk);
}

}  // namespace engine::detail
