#include "platform/ui/RoundedSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"

namespace platform {

namespace {

// Signed distance from a pixel centre to a rounded rectangle filling size x size pixels less inset on each
// side; negative inside.
float RoundedDistance(float px, float py, float size, float inset, float radius) {
    const float half = size * 0.5f - inset;
    const float qx = std::abs(px - size * 0.5f) - (half - radius);
    const float qy = std::abs(py - size * 0.5f) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// White everywhere, so bilinear filtering at the edge never darkens; the shape lives in the alpha.
// Every shape here is symmetric about both centre lines: one quarter is computed and mirrored, which
// matters for the large ones built before the loading screen's first frame.
template <typename Coverage>
std::vector<std::uint8_t> Draw(int size, const Coverage& coverage) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    auto alpha = [&](int x, int y) -> std::uint8_t& {
        return rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3];
    };
    const int half = (size + 1) / 2;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            const auto value = static_cast<std::uint8_t>(a * 255 + 0.5f);
            alpha(x, y) = alpha(size - 1 - x, y) = alpha(x, size - 1 - y) =
                alpha(size - 1 - x, size - 1 - y) = value;
        }
    return rgba;
}

// The shape is drawn again for a later upload rather than kept in RAM beside the renderer's copy.
template <typename Coverage>
std::shared_ptr<engine::Sprite> Make(int size, const char* name, Coverage coverage) {
    auto texture = std::make_shared<engine::Texture>(size, size, Draw(size, coverage));
    texture->SetFilter(engine::TextureFilter::Bilinear);
    texture->SetPixelSource([size, coverage] { return Draw(size, coverage); });
    return engine::Sprite::Create(std::move(texture), name);
}

using Key = std::tuple<int, int, int>;  // kind, size parameters

// Weak: a shape lives while an image shows it (the loading screen's large glow must not stay for good),
// and one in use is never built twice.
std::map<Key, std::weak_ptr<engine::Sprite>>& Cache() {
    static std::map<Key, std::weak_ptr<engine::Sprite>> cache;
    return cache;
}

template <typename Build>
std::shared_ptr<engine::Sprite> Cached(Key key, Build build) {
    std::weak_ptr<engine::Sprite>& entry = Cache()[key];
    if (std::shared_ptr<engine::Sprite> live = entry.lock()) return live;
    std::shared_ptr<engine::Sprite> made = build();
    entry = made;
    return made;
}

}  // namespace

SlicedSprite RoundedSprites::Panel(int radius) {
    radius = std::max(radius, 1);
    // Two pixels of flat middle are what the slices stretch.
    const int size = radius * 2 + 2;
    auto sprite = Cached({0, radius, 0}, [&] {
        return Make(size, "RoundedPanel", [size, radius](float x, float y) {
            return 0.5f - RoundedDistance(x, y, static_cast<float>(size), 0, static_cast<float>(radius));
        });
    });
    return {sprite, static_cast<float>(radius)};
}

SlicedSprite RoundedSprites::Shadow(int radius, int blur) {
    radius = std::max(radius, 1);
    blur = std::max(blur, 1);
    const int size = (radius + blur) * 2 + 2;
    auto sprite = Cached({1, radius, blur}, [&] {
        return Make(size, "RoundedShadow", [size, radius, blur](float x, float y) {
            const float d = RoundedDistance(x, y, static_cast<float>(size), static_cast<float>(blur),
                                            static_cast<float>(radius));
            // A Gaussian edge: erfc spreads the step over about blur pixels each way, as a blurred panel.
            return 0.5f * static_cast<float>(std::erfc(d / (0.5 * blur)));
        });
    });
    return {sprite, static_cast<float>(radius + blur)};
}

std::shared_ptr<engine::Sprite> RoundedSprites::Ring(int radius, int thickness) {
    radius = std::max(radius, 2);
    thickness = std::clamp(thickness, 1, radius);
    const int size = radius * 2;
    return Cached({2, radius, thickness}, [&] {
        return Make(size, "Ring", [radius, thickness](float x, float y) {
            const float fromCentre = std::hypot(x - radius, y - radius);
            const float half = thickness * 0.5f;
            return 0.5f - (std::abs(fromCentre - (radius - half)) - half);
        });
    });
}

}  // namespace platform
