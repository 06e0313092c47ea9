#pragma once
// Textures of the shared glyph atlas's pages, for the UI pass: the 8-bit distance field copied into a
// one-channel texture, rows in the atlas's order (top first), so a glyph's atlas v is its texture v
// unchanged. Copied again whenever a page's version moves on, and made again from the atlas for
// an upload after the renderer let its copy go. Process-wide; main thread only.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::detail {

class AtlasTextures {
  public:
    // The texture of a page, made (and filled) on first use.
    static std::shared_ptr<Texture> Page(int page);
    // Copies pages that grew since the last call. O(page pixels) per changed page.
    static void Refresh();
};

}  // namespace engine::detail
