/*
 * Builds four dark panels under a full-screen rect and lays them out around a rectangular gap.
 * Build creates the panels, and each SetWindow call places all four again from two screen points.
 * Both depend on the same order of sides: bottom, top, left, right.
 */
#include "game/story/tutorials/TutorialWindowMask.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiImage.h"
#include "game/story/TutorialOverlay.h"

namespace {

// With both anchors and the pivot at the lower-left corner, position is a plain offset from the
// parent's corner and size delta equals the real size. Negative extents become zero.
void Place(engine::RectTransform& rect, engine::Vector2 origin, engine::Vector2 extent) {
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(origin);
    rect.SetSizeDelta({std::max(extent.x, 0.0f), std::max(extent.y, 0.0f)});
}

}  // namespace

TutorialWindowMask& TutorialWindowMask::Build(const std::string& name, engine::Transform& parent,
                                              float alpha) {
    engine::RectTransform& area = TutorialOverlay::FullScreen(name, parent);
    auto& mask = area.GetGameObject().AddComponent<TutorialWindowMask>();
    const char* names[] = {"Bottom", "Top", "Left", "Right"};
    for (std::size_t i = 0; i < mask.sides.size(); ++i)
        mask.sides[i] = TutorialOverlay::Darkening(names[i], area.GetTransform(), alpha)
                            .GetGameObject()
                            .GetComponent<engine::RectTransform>();
    return mask;
}

void TutorialWindowMask::SetWindow(engine::Vector2 a, engine::Vector2 b) {
    auto* area = GetComponent<engine::RectTransform>();
    if (!area) return;
    // All sides are checked before any is moved, so a missing one leaves the previous layout
    // whole.
    for (const auto& side : sides)
        if (!side) return;
    const engine::Rect bounds = area->GetRect();
    // From the area's lower-left corner, in its own units.
    auto local = [&](engine::Vector2 s) {
        // A point that can't be converted falls back to the area's lower-left corner, which
        // becomes (0, 0) below.
        const engine::Vector2 p =
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, s, nullptr)
                .value_or(engine::Vector2{bounds.x, bounds.y});
        return engine::Vector2{std::clamp(p.x - bounds.x, 0.0f, bounds.width),
                               std::clamp(p.y - bounds.y, 0.0f, bounds.height)};
    };
    const engine::Vector2 p = local(a), q = local(b);
    // Sorting the coordinates lets callers pass any two opposite corners.
    const engine::Vector2 lo{std::min(p.x, q.x), std::min(p.y, q.y)};
    const engine::Vector2 hi{std::max(p.x, q.x), std::max(p.y, q.y)};
    const engine::Vector2 size{bounds.width, bounds.height};
    // Bottom and top span the full width while left and right fill only the window's height, so no
    // panels overlap. In a 1000 by 2000 area with a window from (300, 800) to (700, 1200), bottom
    // and top are 1000 by 800, left and right 300 by 400.
    Place(*sides[0], {0, 0}, {size.x, lo.y});
    Place(*sides[1], {0, hi.y}, {size.x, size.y - hi.y});
    Place(*sides[2], {0, lo.y}, {lo.x, hi.y - lo.y});
    Place(*sides[3], {hi.x, lo.y}, {size.x - hi.x, hi.y - lo.y});
}
