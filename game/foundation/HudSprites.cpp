/*
 * Draws pictures pixel by pixel from distance functions. A shape function gives the pixel's
 * distance, Cover turns it into soft-edged alpha, Over stacks layers, and Paint runs the combined
 * shade function over the whole texture. The fixed shapes sit in function-local statics, painted
 * on the first call and then kept; PanelOf and Plate paint a new picture on every call.
 */
#include "game/foundation/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"

using engine::Color;

namespace {

// Coverage of a signed distance (negative inside) over a soft edge of `soft` pixels.
float Cover(float distance, float soft) {
    // A linear ramp, then smoothstep. With soft 1.5, distance -0.75 gives 1, 0 gives 0.5 and 0.75
    // gives 0. soft must be above zero, as it is the divisor.
    float a = std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
    return a * a * (3 - 2 * a);
}

// Signed distance to a rounded rectangle centred in a w x h picture.
float RoundedBox(float x, float y, float w, float h, float radius) {
    // qx and qy are measured from an inner box that is radius smaller on each side. For 128 x 128
    // with radius 46, the centre gives -18 - 46 = -64 and the middle of a side 46 - 46 = 0.
    const float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - radius);
    const float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from a point to the line piece a-b. t is clamped so that points past an end measure to
// that end, which gives strokes round caps. The two ends must differ, or the division is by zero.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Paints a picture from a function of the pixel centre (y up, as textures store rows bottom first).
std::shared_ptr<engine::Texture> Paint(int w, int h, const std::function<Color(float, float)>& shade) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = shade(x + 0.5f, y + 0.5f);
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            auto byte = [](float v) {
                // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128.
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
            };
            px[i] = byte(c.r);
            px[i + 1] = byte(c.g);
            px[i + 2] = byte(c.b);
            px[i + 3] = byte(c.a);
        }
    return std::make_shared<engine::Texture>(w, h, std::move(px));
}

// Source-over blending with straight alpha, so the weighted colours are divided by the resulting
// alpha. Two clear inputs return early because that divisor would be zero.
Color Over(Color top, Color bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// Only alpha varies: clear pixels keep the colour, so filtering brings no dark fringe. The 46 px
// radius fits inside the 48 px PanelBorder.
std::shared_ptr<engine::Sprite> RoundedPanel(Color color) {
    return engine::Sprite::Create(Paint(128, 128,
                                        [color](float x, float y) {
                                            return Color{
                                                color.r, color.g, color.b,
                                                color.a * Cover(RoundedBox(x, y, 128, 128, 46), 1.5f)};
                                        }),
                                  "panel");
}

}  // namespace

std::shared_ptr<engine::Sprite> HudSprites::Panel() {
    static const std::shared_ptr<engine::Sprite> sprite = RoundedPanel(Color::White());
    return sprite;
}

std::shared_ptr<engine::Sprite> HudSprites::PanelOf(Color color) {
    return RoundedPanel(color);
}

std::shared_ptr<engine::Sprite> HudSprites::Shadow() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Create(Paint(128, 128,
                                     [](float x, float y) {
                                         // The fade is 40 px wide and ends 8 px inside the picture, so no
                                         // edge is cut.
                                         const float d = RoundedBox(x - 8, y - 8, 112, 112, 40);
                                         // Adding 20 moves the whole fade inside the box: coverage
                                         // is 1 at d = -40, one half at -20 and 0 at the box edge.
                                         return Color{1, 1, 1, Cover(d + 20, 40)};
                                     }),
                               "shadow");
    return sprite;
}

std::shared_ptr<engine::Sprite> HudSprites::Disc() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Create(Paint(128, 128,
                                     [](float x, float y) {
                                         return Color{1, 1, 1, Cover(std::hypot(x - 64, y - 64) - 62, 1.5f)};
                                     }),
                               "disc");
    return sprite;
}

std::shared_ptr<engine::Sprite> HudSprites::Tick() {
    static const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(
        Paint(128, 128,
              [](float x, float y) {
                  const Color green{0.30f, 0.78f, 0.36f, Cover(std::hypot(x - 64, y - 64) - 60, 1.5f)};
                  const Color rim{0.18f, 0.55f, 0.24f, Cover(std::hypot(x - 64, y - 64) - 62, 1.5f)};
                  // The smaller distance joins both strokes into one shape, and subtracting 9
                  // makes them 18 px wide. With y up, (56, 44) is the tick's low corner.
                  const float check = std::min(Segment(x, y, 36, 66, 56, 44), Segment(x, y, 56, 44, 94, 86));
                  const Color white{1, 1, 1, Cover(check - 9, 1.5f)};
                  return Over(white, Over(green, rim));
              }),
        "tick");
    return sprite;
}

std::shared_ptr<engine::Sprite> HudSprites::Clock() {
    static const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(
        Paint(128, 128,
              [](float x, float y) {
                  const float r = std::hypot(x - 64, y - 64);
                  const Color rim{1.0f, 0.62f, 0.20f, Cover(r - 62, 1.5f)};
                  const Color face{1, 1, 1, Cover(r - 50, 1.5f)};
                  const float hands = std::min(Segment(x, y, 64, 64, 64, 100), Segment(x, y, 64, 64, 90, 56));
                  const Color ink{0.30f, 0.20f, 0.45f, Cover(hands - 5, 1.5f)};
                  return Over(ink, Over(face, rim));
              }),
        "clock");
    return sprite;
}

std::shared_ptr<engine::Sprite> HudSprites::Plate(float width, float height, float radius, Color color,
                                                  float feather) {
    constexpr float unit = 64;
    const int w = std::max(4, static_cast<int>(std::lround(width * unit)));
    const int h = std::max(4, static_cast<int>(std::lround(height * unit)));
    const float r = radius * unit, soft = std::max(1.5f, feather * unit);
    const float inset = feather > 0 ? soft * 0.5f : 0;
    std::shared_ptr<engine::Texture> texture = Paint(w, h, [=](float x, float y) {
        // Adding inset draws the shape in by half the fade, so alpha reaches 0 at the picture's
        // edge; the larger radius lets the half-alpha outline keep radius r. A feather of 0.5
        // gives soft 32 and inset 16: full alpha 32 px inside the edge, half at 16.
        const float d = RoundedBox(x, y, static_cast<float>(w), static_cast<float>(h), r + inset) + inset;
        return Color{color.r, color.g, color.b, color.a * Cover(d, soft)};
    });
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                                  unit, "plate");
}
