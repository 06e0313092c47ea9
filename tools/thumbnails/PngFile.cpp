/*
 * Decodes through stb_image with four channels forced, so the copied buffer is w * h * 4 bytes
 * whatever channel count the file stores.
 */
#include "tools/thumbnails/PngFile.h"

#include <stb_image.h>

#include <cstring>

std::optional<engine::Image> PngFile::Read(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    stbi_image_free(data);
    return img;
}
