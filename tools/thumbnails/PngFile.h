#pragma once
// Reads a PNG file into an Image (rows top first, RGBA8); the generator re-reads committed thumbnails and
// the test compares against them. Stateless.
#include <optional>
#include <string>

#include "engine/render/Image.h"

class PngFile {
  public:
    // Empty when the file is missing or does not decode.
    static std::optional<engine::Image> Read(const std::string& path);
};
