#pragma once
// A decoded sound (mp3, wav or ogg) held in memory in the mixer's format, ready to play on any voice.
// Shared: sources and playing voices keep it alive through shared_ptr, so releasing it mid-play is safe.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

namespace detail {
struct ClipData;
}

class AudioClip {
  public:
    // Decodes a whole file image. Throws std::runtime_error naming the clip when the bytes are not a
    // sound it can read. Opens a silent decoder if no device is open, so it works headless.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string name, std::span<const std::byte> bytes);
    // The clip is named after the file's stem ("sfx_click" for ".../sfx_click.mp3").
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& GetName() const { return name; }
    double GetDuration() const;       // seconds
    std::int64_t GetSamples() const;  // sample frames, at GetFrequency()
    // Format of the decoded samples: every clip is converted to the mixer's output format on load.
    int GetFrequency() const;
    int GetChannels() const;

    const detail::ClipData& GetData() const { return *data; }  // backends only

  private:
    AudioClip(std::string name, std::unique_ptr<detail::ClipData> data);

    std::string name;
    std::unique_ptr<detail::ClipData> data;
};

}  // namespace engine
