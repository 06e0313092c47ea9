/*
 * Computes the banner area from the device's metrics, falling back to the engine's screen values.
 */
#include "game/foundation/Configs.h"

#include <algorithm>

#include "engine/render/Screen.h"

float Configs::bannerHeight() {
    ScreenMetrics m;
    if (screenMetrics) {
        m = screenMetrics();
    } else {
        m.dpi = engine::Screen::Dpi() > 0 ? engine::Screen::Dpi() : 160.0f;
        m.heightPixels = static_cast<float>(engine::Screen::Height());
    }
    if (m.heightPixels <= 0) m.heightPixels = 1334;
    // Example: 50 units at 320 dpi are 100 pixels, which on a 2668-pixel screen make 50 reference
    // pixels, plus 10 and the safe area.
    return std::max(adaptiveBannerHeight, 50.0f) * (m.dpi / 160.0f) * 1334.0f / m.heightPixels + 10.0f +
           m.safeAreaBottom;
}
