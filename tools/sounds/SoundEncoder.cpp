/*
 * Converts float samples to 16-bit integers and wraps them either in a hand-written WAV header or
 * in an MP3 stream from LAME. Both paths share the same conversion, so they clip and round alike.
 * Both treat the input as a single channel.
 */
#include "tools/sounds/SoundEncoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace sounds {

namespace {

// Clamping first makes samples beyond full scale flatten instead of wrapping to the opposite sign.
// 0.5 becomes 16384, and -1 becomes -32767, so the range is symmetric.
std::vector<short> ToPcm16(const std::vector<float>& samples) {
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
        return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

// Writes into a buffer sized up front (growing it byte by byte trips a false g++ 12 overflow warning).
struct ByteWriter {
    std::vector<std::uint8_t>& out;
    size_t at = 0;
    // Writes the lowest byte first, as WAV requires: 16 in four bytes is 10 00 00 00 in hex. There
    // is no bounds check, so the buffer must already fit everything written.
    void Little(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void Tag(const char* fourCc) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(fourCc[i]);
    }
};

}  // namespace

std::vector<std::uint8_t> SoundEncoder::Wav(const std::vector<float>& samples, int rate) {
    const std::vector<short> pcm = ToPcm16(samples);
    const auto dataSize = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out(44 + dataSize);
    ByteWriter w{out};
    // The RIFF size leaves out its own first eight bytes, hence 36 rather than the full 44 of
    // header.
    w.Tag("RIFF"), w.Little(36 + dataSize, 4), w.Tag("WAVE");
    w.Tag("fmt "), w.Little(16, 4), w.Little(1, 2), w.Little(1, 2);  // PCM, mono
    // Bytes per second are twice the rate, as one mono sample takes two bytes.
    w.Little(static_cast<std::uint32_t>(rate), 4), w.Little(static_cast<std::uint32_t>(rate * 2), 4);
    w.Little(2, 2), w.Little(16, 2);
    w.Tag("data"), w.Little(dataSize, 4);
    for (short s : pcm) w.Little(static_cast<std::uint16_t>(s), 2);
    return out;
}

std::vector<std::uint8_t> SoundEncoder::Mp3(const std::vector<float>& samples, int rate) {
    std::vector<short> pcm = ToPcm16(samples);
    lame_t lame = lame_init();
    if (!lame) throw std::runtime_error("mp3: encoder unavailable");
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_VBR(lame, vbr_mtrh);
    lame_set_VBR_quality(lame, 4);  // about 80 kb/s for mono: clean for short effects and soft music
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);  // carries the encoder delay and padding for gapless decoding
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3: encoder refused the settings");
    }
    // LAME's documented worst case is 1.25 bytes a sample plus 7200; the rest is spare room.
    std::vector<std::uint8_t> out(pcm.size() * 5 / 4 + 7200 + 2880);
    const int n = static_cast<int>(pcm.size());
    int written =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    // Negative results are LAME error codes. A failed flush is passed on in the same variable, so
    // one check below covers both calls and closes the encoder before throwing.
    if (written >= 0) {
        const int flushed =
            lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
        written = flushed < 0 ? flushed : written + flushed;
    }
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3: encoding failed");
    }
    out.resize(static_cast<size_t>(written));
    // The stream starts with a placeholder frame; the finished tag replaces it.
    unsigned char tag[2880];
    // Ask for the tag only after the flush, when the totals are final, and before the encoder is
    // closed.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    lame_close(lame);
    return out;
}

}  // namespace sounds
