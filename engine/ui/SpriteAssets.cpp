#include "engine/ui/SpriteAssets.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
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

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first
};

Decoded Decode(const std::vector<std::uint8_t>& data, const std::string& address) {
    Decoded out;
    int channels = 0;
    if (data.empty() || data.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::runtime_error("'" + address + "' is empty or too large to be an image");
    stbi_uc* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &out.width,
                                            &out.height, &channels, 4);
    if (!pixels)
        throw std::runtime_error("'" + address + "' is not a PNG or JPEG image (" + stbi_failure_reason() +
                                 ")");
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(stride * static_cast<std::size_t>(out.height));
    // Files store the top row first; textures keep the bottom row first, as GL reads them.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * stride,
                    pixels + static_cast<std::size_t>(out.height - 1 - y) * stride, stride);
    stbi_image_free(pixels);
    return out;
}

// The pixels from the file, when the renderer uploads them: they need not be in RAM before or after.
std::vector<std::uint8_t> DecodeFile(const std::filesystem::path& file, const std::string& address) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("'" + file.string() + "' cannot be read");
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    return Decode(data, address).rgba;
}

}  // namespace

std::shared_ptr<Texture> SpriteAssets::DecodeTexture(const AssetBytes& bytes) {
    // From a file, the header now (its size, and whether it is an image) and the pixels at the first upload;
    // anything else is decoded now, which names what is wrong with it.
    int w = 0, h = 0, channels = 0;
    std::error_code error;
    const bool fromFile =
        !bytes.file.empty() && std::filesystem::is_regular_file(bytes.file, error) && !bytes.data.empty() &&
        bytes.data.size() <= static_cast<std::size_t>(INT32_MAX) &&
        stbi_info_from_memory(bytes.data.data(), static_cast<int>(bytes.data.size()), &w, &h, &channels);
    std::shared_ptr<Texture> texture;
    if (fromFile) {
        texture = std::make_shared<Texture>(
            w, h, [file = bytes.file, address = bytes.address] { return DecodeFile(file, address); });
    } else {
        Decoded decoded = Decode(bytes.data, bytes.address);
        texture = std::make_shared<Texture>(decoded.width, decoded.height, std::move(decoded.rgba));
    }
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
