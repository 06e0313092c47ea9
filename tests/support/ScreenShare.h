#pragma once
// Pixel measures of a captured frame for the render tests: the frame itself, where a UI element stands on
// screen, and how much of a screen rectangle a colour test holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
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

// Saves the frame on screen to path and returns it; a failure of either is a test failure.
inline engine::Image SaveAndCapture(engine::Renderer& renderer, const std::string& path) {
    EXPECT_TRUE(renderer.SaveScreenshot(path));
    std::optional<engine::Image> frame = renderer.CaptureFrame();
    EXPECT_TRUE(frame);
    return frame ? *frame : engine::Image{};
}

}  // namespace screen_share
