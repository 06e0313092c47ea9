#pragma once
// The mipmap levels below a texture's own, made on the CPU: a software rasteriser makes each level with a
// draw of its own, and a handful of small sprites cost a frame tens of milliseconds that way. Colour is
// averaged in linear light, as GL does for sRGB textures; alpha as stored.
#include <cstdint>
#include <vector>

namespace engine::detail {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// The next level of a width x height RGBA image: half its size rounded down (at least 1 on each side), each
// pixel the mean of the 2x2 block at twice its coordinates; along a side of one pixel, that pixel counts
// twice.
void HalveLevel(const std::uint8_t* rgba, int width, int height, bool srgb, MipLevel& out);

}  // namespace engine::detail
