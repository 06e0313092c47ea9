/*
 * Checks that the pixel bytes match the image's size, then has stb_image_write encode them as a
 * PNG, logging either failure.
 */
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool Image::SavePng(const std::string& path) const {
    // Widened before multiplying, so the product isn't computed in int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Format("Image: nothing to save to '{}' (an empty or malformed image)", path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Format("Image: cannot write '{}'", path);
        return false;
    }
    return true;
}

}  // namespace engine
