#pragma once
// Backend side of an AudioClip: the decoded chunk. Private to engine/audio.
#include <SDL2/SDL_mixer.h>

#include "engine/audio/detail/MixerSession.h"

namespace engine::detail {

struct ClipData {
    Mix_Chunk* chunk = nullptr;  // owned; freed with the clip

    ClipData() = default;
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;
    ~ClipData() {
        if (chunk) MixerSession::FreeChunk(chunk);
    }
};

}  // namespace engine::detail
