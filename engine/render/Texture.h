#pragma once
// An RGBA8 (or one-channel) image kept in RAM; the renderer uploads it on first use and again after each
// SetPixels. Pixels that can be made again (a decoded file, a drawn shape) need not stay in RAM: with a pixel
// source the renderer lets them go once uploaded and asks the source for a later upload. Shared by whoever
// uses it (sprites, materials) through std::shared_ptr. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };
// R8: one channel, sampled as (r, 0, 0, 1), for distance fields; never mipmapped.
enum class TextureFormat { Rgba8, R8 };

class Texture {
  public:
    // rgba holds width * height * 4 bytes (1 for R8), rows bottom first (as GL reads them); a wrong size is
    // refused with a log line and leaves a 1x1 magenta texture.
    Texture(int width, int height, std::vector<std::uint8_t> rgba,
            TextureFormat format = TextureFormat::Rgba8);
    // Pixels the source makes when they are first needed (an upload, CopyPixels), and again after each time
    // the renderer lets them go.
    Texture(int width, int height, std::function<std::vector<std::uint8_t>()> source,
            TextureFormat format = TextureFormat::Rgba8);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> White();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    TextureFormat GetFormat() const { return format; }
    std::size_t ByteSize() const;  // of the pixels at this size and format
    // Empty while let go (see ReleasePixels); CopyPixels makes them again.
    const std::vector<std::uint8_t>& GetPixels() const { return pixels; }
    std::vector<std::uint8_t> CopyPixels() const;
    // Replaces the pixels; the pixel source goes with the old ones.
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    // Makes the pixels held now again on demand (ByteSize() bytes).
    void SetPixelSource(std::function<std::vector<std::uint8_t>()> source);
    // For the renderer: lets the pixels in RAM go when a source can make them again.
    void ReleasePixels();
    // For the renderer: the pixels in RAM again, from the source when they were let go. A source that fails
    // or gives the wrong size leaves magenta pixels of the texture's size, with a log line.
    void RestorePixels();
    // Trades rgba (ByteSize() bytes) for the pixels held, in O(1): a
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
    TextureFormat format = TextureFormat::Rgba8;
    std::function<std::vector<std::uint8_t>()> pixelSource;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool srgb = true;
    std::uint64_t id;
    std::uint64_t version = 1;
};

}  // namespace engine
