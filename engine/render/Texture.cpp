#include "engine/render/Texture.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextTextureId = 1;
}

Texture::Texture(int w, int h, std::vector<std::uint8_t> rgba) : id(nextTextureId++) {
    SetPixels(w, h, std::move(rgba));
}

Texture::Texture(int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1), id(nextTextureId++) {}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    return white;
}

void Texture::SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        Log::Format("Texture: {}x{} pixels need {} bytes, got {}; using a magenta placeholder", w, h,
                    static_cast<long long>(w) * h * 4, rgba.size());
        w = h = 1;
        rgba = {255, 0, 255, 255};
    }
    width = w;
    height = h;
    pixels = std::move(rgba);
    ++version;
}

bool Texture::SwapPixels(std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    pixels.swap(rgba);
    ++version;
    return true;
}

}  // namespace engine
