/*
 * Registers an AudioClip loader that views the asset's bytes in place and passes them to
 * LoadFromMemory under the asset's name.
 */
#include "engine/audio/AudioAssets.h"

#include <span>

#include "engine/assets/AssetLoaders.h"
#include "engine/audio/AudioClip.h"

namespace engine {

void AudioAssets::RegisterLoaders() {
    AssetLoaders::Register<AudioClip>([](const AssetBytes& b) {
        auto bytes = std::as_bytes(std::span(b.data));
        return AudioClip::LoadFromMemory(b.name, bytes);
    });
}

}  // namespace engine
