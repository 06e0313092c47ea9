#pragma once
// An RGBA8 picture in RAM, rows top first as image files store them: a captured frame, a screenshot.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // The pixel at screen point (x, y), counted from the bottom-left corner as screen points are; a point
    // outside the image reads as zero.
    Pixel AtScreen(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    // Writes a PNG; false with a log line when it cannot.
    bool SavePng(const std::string& path) const;
};

}  // namespace engine
