/*
 * Shrinks an RGBA image by averaging blocks of four pixels. For sRGB input, HalveLevel looks up
 * each colour byte's linear value, averages, and finds the nearest byte by binary search, so no
 * power function runs per pixel. The tables behind this are built on the first call and shared by
 * later ones. The source must not lie in the output's own buffer, which is resized and
 * overwritten.
 */
#include "engine/render/detail/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {

namespace {

struct SrgbTables {
    std::array<float, 256> linear{};     // byte to linear light
    std::array<float, 255> midpoints{};  // linear values halfway between neighbouring bytes
    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            linear[static_cast<std::size_t>(i)] =
                c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        for (std::size_t i = 0; i < midpoints.size(); ++i) midpoints[i] = (linear[i] + linear[i + 1]) * 0.5f;
    }
    // The byte whose linear value lies nearest.
    std::uint8_t Encode(float v) const {
        // Counts the midpoints not above v, which needs them in rising order. None gives 0 and all
        // 255 give 255, so the result fits a byte.
        return static_cast<std::uint8_t>(std::upper_bound(midpoints.begin(), midpoints.end(), v) -
                                         midpoints.begin());
    }
};

const SrgbTables& Tables() {
    static const SrgbTables tables;
    return tables;
}

}  // namespace

void HalveLevel(const std::uint8_t* rgba, int width, int height, bool srgb, MipLevel& out) {
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const SrgbTables& t = Tables();
    auto at = [&](int x, int y) {
        return rgba +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    };
    std::uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters only for a side of one pixel, where both indices become 0. On a longer
        // odd side the last row or column is left out: height 5 gives 2 rows, read from rows 0 to
        // 3.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < out.width; ++x, dst += 4) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* block[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
            for (int c = 0; c < 3; ++c) {
                if (srgb) {
                    float sum = 0;
                    for (const std::uint8_t* p : block) sum += t.linear[p[c]];
                    // Two black and two white pixels average to 0.5 in linear light, which encodes
                    // as 188; the plain byte mean below would give 128.
                    dst[c] = t.Encode(sum * 0.25f);
                } else {
                    int sum = 0;
                    for (const std::uint8_t* p : block) sum += p[c];
                    // Adding 2 before dividing rounds to nearest, halves upwards: a sum of 42
                    // gives 11. The largest sum, 1020, still gives 255.
                    dst[c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
            int alpha = 0;
            for (const std::uint8_t* p : block) alpha += p[3];
            dst[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
}

}  // namespace engine::detail
