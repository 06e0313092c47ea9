/*
 * Changes only the y of the rectangle's top right offset, so its right edge stays; without a
 * RectTransform nothing happens.
 */
#include "game/foundation/SafeAreaFilter.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaFilter::DistanceSafeArea() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vector2 offsetMax = rect->GetOffsetMax();
    offsetMax.y = -engine::Screen::SafeArea().y;
    rect->SetOffsetMax(offsetMax);
}
