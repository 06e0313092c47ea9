#pragma once
// Turns synthesised mono samples into file bytes: 16-bit PCM WAV, or MP3 through LAME with its
// gapless tag so decoders trim the encoder's padding and loops stay seamless.
#include <cstdint>
#include <vector>

namespace sounds {

class SoundEncoder {
  public:
    static std::vector<std::uint8_t> Wav(const std::vector<float>& samples, int rate);
    // Throws std::runtime_error when the encoder refuses the settings or the data.
    static std::vector<std::uint8_t> Mp3(const std::vector<float>& samples, int rate);
};

}  // namespace sounds
