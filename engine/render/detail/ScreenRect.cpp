/*
 * Turns a box into the pixel rectangle around its eight projected corners, erring towards too
 * large. Edges are rounded outwards, widened and clamped to the target, so a box well off one side
 * yields an empty rectangle.
 */
#include "engine/render/detail/ScreenRect.h"

#include <cmath>
#include <limits>

namespace engine::detail {

ScreenRect ProjectBounds(const Bounds& box, const Matrix4x4& viewProj, int width, int height) {
    const ScreenRect whole{0, 0, width, height};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    const Vector3 c = box.center, e = box.extents;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner's signs: i = 5 takes +x, -y, +z.
        const Vector4 p = viewProj * Vector4(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y),
                                             c.z + ((i & 4) ? e.z : -e.z), 1.0f);
        // Clipping at the near plane can put the visible part anywhere.
        if (!(p.w > 1e-4f)) return whole;
        const float x = p.x / p.w, y = p.y / p.w;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // An infinite edge makes the sum infinite or NaN, so one test covers all four.
    if (!std::isfinite(minX + maxX + minY + maxY)) return whole;
    constexpr float Margin = 2;  // pixels
    const auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    const auto clampTo = [](float v, int size) {
        // Clamped while still a float, since converting an out-of-range float to int is undefined.
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    // On a width of 100, x from -0.5 to 0.5 maps to 25 and 75, giving 23 and 77 with the margin.
    return {clampTo(std::floor(px(minX, width) - Margin), width),
            clampTo(std::floor(px(minY, height) - Margin), height),
            clampTo(std::ceil(px(maxX, width) + Margin), width),
            clampTo(std::ceil(px(maxY, height) + Margin), height)};
}

}  // namespace engine::detail
