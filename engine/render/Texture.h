#pragma once
// An RGBA8 image kept in RAM; the renderer uploads it on first use and again after each SetPixels.
// Shared by whoever uses it (sprites, materials) through std::shared_ptr. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
  public:
    // rgba holds width * height * 4 bytes, rows bottom first (as GL reads them); a wrong size is refused with
    // a log line and leaves a 1x1 magenta texture.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> White();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::vector<std::uint8_t>& GetPixels() const { return pixels; }
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    // Trades rgba (width * height * 4 bytes, same size as the texture) for the pixels held, in O(1): a
    // stream of frames reuses its buffers. A wrong size is refused with false and changes nothing. On a
    // render texture the pixels are written into its GPU storage at the next draw.
    bool SwapPixels(std::vector<std::uint8_t>& rgba);

    TextureFilter GetFilter() const { return filter; }
    void SetFilter(TextureFilter f) {
        filter = f;
        ++version;
    }
    TextureWrap GetWrap() const { return wrap; }
    void SetWrap(TextureWrap w) {
        wrap = w;
        ++version;
    }
    // Colour data is sRGB (the default); data textures (masks, noise) are linear.
    bool IsSrgb() const { return srgb; }
    void SetSrgb(bool value) {
        srgb = value;
        ++version;
    }

    virtual bool IsRenderTexture() const { return false; }

    // Unique per texture; with the version the renderer knows when to upload again.
    std::uint64_t GetId() const { return id; }
    std::uint64_t GetVersion() const { return version; }

  protected:
    Texture(int width, int height);  // a render target: no pixels in RAM

  private:
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool srgb = true;
    std::uint64_t id;
    std::uint64_t version = 1;
};

}  // namespace engine
