/*
 * Clips made here hold 16-bit silence, so their length follows from the frame count alone:
 * SilentClip turns seconds into mono frames at 44100 Hz, WavBytes lays out the header and samples,
 * and AudioClip loads the bytes.
 */
#pragma once
// Builds small PCM WAV files in memory so tests know a clip's exact length without touching content.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testing {

inline std::vector<std::byte> WavBytes(std::int64_t frames, int rate = 44100, int channels = 1) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<std::byte> out;
    // Writes the low bytes first, as WAV requires: 44100 (0xAC44) in four bytes becomes 44 AC 00
    // 00.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
    };
    auto tag = [&](const char* fourCc) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(fourCc[i]));
    };
    // The RIFF size leaves out its own 8-byte chunk header.
    tag("RIFF"), put(36 + dataSize, 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4), put(static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2), put(16, 2);
    tag("data"), put(dataSize, 4);
    out.resize(out.size() + dataSize);  // silence
    return out;
}

inline std::shared_ptr<const AudioClip> SilentClip(const std::string& name, double seconds) {
    // Adding 0.5 rounds to the nearest frame.
    return AudioClip::LoadFromMemory(name, WavBytes(static_cast<std::int64_t>(seconds * 44100 + 0.5)));
}

}  // namespace engine::testing
