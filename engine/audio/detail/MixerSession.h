#pragma once
// The process's one SDL_mixer session. Clips decode into its fixed format, so they stay valid when a
// playing device replaces the silent decoder session or the other way round. Main thread only, but the
// open for playing runs on a worker so the game draws meanwhile: every call waits for that open first.
#include <string>

struct Mix_Chunk;

namespace engine::detail {

class MixerSession {
  public:
    // Fixed so decoded clips never depend on which driver happened to open.
    static constexpr int frequency = 44100;
    static constexpr int channels = 2;
    static constexpr int bytesPerSample = 2;
    static constexpr int voiceCount = 32;

    // Starts opening the mixer on a sound output for playing, on a worker thread; driver null lets SDL
    // choose. Replaces a decoder session.
    static void BeginPlayback(const char* driver);
    enum class Outcome { Opening, Open, Failed };
    // Where that open stands; wait false only looks. error says why it failed.
    static Outcome PlaybackOutcome(bool wait, std::string& error);
    // Waits for an open still running, then closes the output.
    static void ClosePlayback();
    // Decoding needs an open mixer; without a device this opens SDL's silent "dummy" driver.
    static bool EnsureDecoder(std::string& error);
    // Frees a decoded chunk; while the output is opening, once it has opened (the mixer checks its
    // channels when it frees).
    static void FreeChunk(Mix_Chunk* chunk);

  private:
    static bool Open(std::string& error);
    static void Close();
    // Joins the worker and takes over what it opened.
    static void SettleOpening();

    enum class State { Closed, Decoding, Opening, Playback };
    static inline State state = State::Closed;
};

}  // namespace engine::detail
