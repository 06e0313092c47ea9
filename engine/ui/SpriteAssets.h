#pragma once
// PNG and JPEG files as textures and sprites: decodes the bytes (stb_image), flips the rows to the
// bottom-first order textures keep, and registers the Texture and Sprite loaders of the asset system.
// A sprite from a file is the whole image, pivot in the middle, 100 pixels per unit, named after the file,
// trilinear-filtered with mipmaps, clamped at the edges. Static.
#include <memory>
#include <string>

#include "engine/assets/AssetBytes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteAssets {
  public:
    // Registers the loaders of Texture and Sprite; the runtime calls it once at start.
    static void RegisterLoaders();
    // Throws std::runtime_error naming the file when the bytes are no image. The pixels of bytes read from a
    // file are decoded from it when first needed (an upload) and let go after, so only the header is read
    // here; a file gone or broken by then gives magenta pixels with a log line.
    static std::shared_ptr<Texture> DecodeTexture(const AssetBytes& bytes);
    static std::shared_ptr<Sprite> DecodeSprite(const AssetBytes& bytes);
};

}  // namespace engine
