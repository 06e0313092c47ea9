#include "engine/ui/SpriteAssets.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetLoaders.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::shared_ptr<Texture> SpriteAssets::DecodeTexture(const AssetBytes& bytes) {
    int w = 0, h = 0, channels = 0;
    if (bytes.data.empty() || bytes.data.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::runtime_error("'" + bytes.address + "' is empty or too large to be an image");
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data.data(), static_cast<int>(bytes.data.size()), &w, &h, &channels, 4);
    if (!pixels)
        throw std::runtime_error("'" + bytes.address + "' is not a PNG or JPEG image (" +
                                 stbi_failure_reason() + ")");
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> rgba(stride * static_cast<std::size_t>(h));
    // Files store the top row first; textures keep the bottom row first, as GL reads them.
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * stride,
                    pixels + static_cast<std::size_t>(h - 1 - y) * stride, stride);
    stbi_image_free(pixels);
    auto texture = std::make_shared<Texture>(w, h, std::move(rgba));
    texture->SetFilter(TextureFilter::Trilinear);
    texture->SetWrap(TextureWrap::Clamp);
    return texture;
}

std::shared_ptr<Sprite> SpriteAssets::DecodeSprite(const AssetBytes& bytes) {
    return Sprite::Create(DecodeTexture(bytes), bytes.name);
}

void SpriteAssets::RegisterLoaders() {
    AssetLoaders::Register<Texture>([](const AssetBytes& b) { return DecodeTexture(b); });
    AssetLoaders::Register<Sprite>([](const AssetBytes& b) { return DecodeSprite(b); });
}

}  // namespace engine
