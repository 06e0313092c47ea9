/*
 * Keeps an image's pixels, or a function that can make them again, and raises the version when the
 * pixels are replaced. Each constructor takes a fresh id from one counter. Pixels are either held
 * or, once a source exists, let go by ReleasePixels; CopyPixels and RestorePixels then get them
 * back through that source.
 */
#include "engine/render/Texture.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextTextureId = 1;
}

Texture::Texture(int w, int h, std::vector<std::uint8_t> rgba, TextureFormat pixelFormat)
    : format(pixelFormat), id(nextTextureId++) {
    // SetPixels reads format to work out the byte count, so format must be initialised before this
    // call.
    SetPixels(w, h, std::move(rgba));
}

Texture::Texture(int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1), id(nextTextureId++) {}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    return white;
}

Texture::Texture(int w, int h, std::function<std::vector<std::uint8_t>()> source, TextureFormat pixelFormat)
    : width(w > 0 ? w : 1),
      height(h > 0 ? h : 1),
      format(pixelFormat),
      pixelSource(std::move(source)),
      id(nextTextureId++) {}

std::size_t Texture::ByteSize() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           (format == TextureFormat::R8 ? 1 : 4);
}

void Texture::SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    const std::size_t channels = format == TextureFormat::R8 ? 1 : 4;
    if (w <= 0 || h <= 0 ||
        rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels) {
        Log::Format("Texture: {}x{} pixels need {} bytes, got {}; using a magenta placeholder", w, h,
                    static_cast<long long>(w) * h * static_cast<long long>(channels), rgba.size());
        w = h = 1;
        rgba = channels == 1 ? std::vector<std::uint8_t>{255} : std::vector<std::uint8_t>{255, 0, 255, 255};
    }
    width = w;
    height = h;
    pixels = std::move(rgba);
    // The old source would make the replaced picture again, so it must not outlive it.
    pixelSource = nullptr;
    ++version;
}

void Texture::SetPixelSource(std::function<std::vector<std::uint8_t>()> source) {
    pixelSource = std::move(source);
}

void Texture::ReleasePixels() {
    // Swapping with an empty temporary gives up the buffer, which clear() would keep as capacity.
    if (pixelSource) std::vector<std::uint8_t>().swap(pixels);
}

std::vector<std::uint8_t> Texture::CopyPixels() const {
    const std::size_t size = ByteSize();
    // Without a source the held pixels are returned as they are, even when empty, as on a new
    // render target.
    if (pixels.size() == size || !pixelSource) return pixels;
    std::vector<std::uint8_t> made;
    try {
        made = pixelSource();
        if (made.size() != size)
            Log::Format("Texture: its pixels were made again as {} bytes, not {}", made.size(), size);
    } catch (const std::exception& e) {
        Log::Format("Texture: its pixels cannot be made again: {}", e.what());
    }
    if (made.size() == size) return made;
    // Reached when the source threw or gave the wrong size; an R8 texture stays at 255 throughout.
    made.assign(size, 255);
    if (format == TextureFormat::Rgba8)
        for (std::size_t i = 1; i < size; i += 4)
            made[i] = 0;  // magenta: green goes, red, blue and alpha stay
    return made;
}

void Texture::RestorePixels() {
    if (pixels.empty()) pixels = CopyPixels();
}

bool Texture::SwapPixels(std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != ByteSize()) return false;
    pixels.swap(rgba);
    ++version;
    return true;
}

}  // namespace engine
