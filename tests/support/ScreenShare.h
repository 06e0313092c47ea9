#pragma once
// Pixel measures of a captured frame for the render tests: where a UI element stands on screen, and how much
// of a screen rectangle a colour test holds.
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace screen_share {

inline engine::Rect ScreenRect(const engine::Component& c) {
    return engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
}

template <typename PixelTest>
float ShareOf(const engine::Image& image, const engine::Rect& r, PixelTest holds) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            hit += holds(image.AtScreen(x, y)) ? 1 : 0;
            ++all;
        }
    return all ? static_cast<float>(hit) / all : 0;
}

// Share of warm yellow: the coins.
inline float GoldShare(const engine::Image& image, const engine::Rect& r) {
    return ShareOf(image, r,
                   [](const engine::Image::Pixel& p) { return p.r > 200 && p.g > 150 && p.b < 140; });
}

}  // namespace screen_share
