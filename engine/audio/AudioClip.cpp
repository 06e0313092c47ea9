/*
 * Decodes sound bytes through SDL_mixer into a chunk the clip owns, and derives length and
 * duration from the chunk's byte count. LoadFromFile reads the whole file and then takes the same
 * path as LoadFromMemory, so both fail in the same ways once the bytes are in hand.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/detail/ClipData.h"
#include "engine/audio/detail/MixerSession.h"

namespace engine {

namespace {
// One frame holds one sample for every channel, so this divisor turns bytes into frames.
constexpr int bytesPerFrame = detail::MixerSession::channels * detail::MixerSession::bytesPerSample;
}

AudioClip::AudioClip(std::string name, std::unique_ptr<detail::ClipData> data)
    : name(std::move(name)), data(std::move(data)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name, std::span<const std::byte> bytes) {
    std::string error;
    // Must come before the decode: the mixer converts to the format it was opened with, so it has
    // to be open by then.
    if (!detail::MixerSession::EnsureDecoder(error))
        throw std::runtime_error(fmt::format("AudioClip '{}': no audio decoder: {}", name, error));
    if (bytes.empty()) throw std::runtime_error(fmt::format("AudioClip '{}': no data", name));
    // Only points at the caller's bytes, which therefore have to stay alive until the decode below
    // returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    auto data = std::make_unique<detail::ClipData>();
    // The 1 hands rw to the mixer, which closes it on failure as well, so no path here frees it.
    data->chunk = Mix_LoadWAV_RW(rw, 1);  // decodes every format the mixer knows, by content
    if (!data->chunk)
        throw std::runtime_error(fmt::format("AudioClip '{}': cannot decode: {}", name, Mix_GetError()));
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("AudioClip: cannot open '{}'", path));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::filesystem::path(path).stem().string(), std::as_bytes(std::span(bytes)));
}

std::int64_t AudioClip::GetSamples() const {
    return data->chunk->alen / bytesPerFrame;
}
double AudioClip::GetDuration() const {
    return static_cast<double>(GetSamples()) / GetFrequency();
}
int AudioClip::GetFrequency() const {
    return detail::MixerSession::frequency;
}
int AudioClip::GetChannels() const {
    return detail::MixerSession::channels;
}

}  // namespace engine
