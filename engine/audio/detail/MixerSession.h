#pragma once
// The process's one SDL_mixer session. Clips decode into its fixed format, so they stay valid when a
// playing device replaces the silent decoder session or the other way round. Main thread only.
#include <string>

namespace engine::detail {

class MixerSession {
  public:
    // Fixed so decoded clips never depend on which driver happened to open.
    static constexpr int frequency = 44100;
    static constexpr int channels = 2;
    static constexpr int bytesPerSample = 2;
    static constexpr int voiceCount = 32;

    // Opens the mixer on a sound output for playing; driver null lets SDL choose. Replaces a decoder
    // session. False (and error set) when no output opens.
    static bool OpenForPlayback(const char* driver, std::string& error);
    static void ClosePlayback();
    // Decoding needs an open mixer; without a device this opens SDL's silent "dummy" driver.
    static bool EnsureDecoder(std::string& error);

  private:
    static bool Open(const char* driver, std::string& error);
    static void Close();

    enum class State { Closed, Decoding, Playback };
    static inline State state = State::Closed;
};

}  // namespace engine::detail
