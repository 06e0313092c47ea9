#pragma once
// Lets the asset system load audio clips (mp3, wav, ogg) by address. Called once at start by the runtime.
namespace engine {

class AudioAssets {
  public:
    static void RegisterLoaders();
};

}  // namespace engine
