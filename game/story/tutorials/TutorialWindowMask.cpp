#include "game/story/tutorials/TutorialWindowMask.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/story/TutorialOverlay.h"

namespace {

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
    const auto c = area->GetWorldCorners();
    const engine::Vector2 size = area->GetSize();
    const float spanX = c[2].x - c[0].x;
    const float spanY = c[2].y - c[0].y;
    if (spanX == 0 || spanY == 0) return;
    auto local = [&](engine::Vector2 s) {
        return engine::Vector2{std::clamp((s.x - c[0].x) / spanX * size.x, 0.0f, size.x),
                               std::clamp((s.y - c[0].y) / spanY * size.y, 0.0f, size.y)};
    };
    const engine::Vector2 p = local(a), q = local(b);
    const engine::Vector2 lo{std::min(p.x, q.x), std::min(p.y, q.y)};
    const engine::Vector2 hi{std::max(p.x, q.x), std::max(p.y, q.y)};
    for (const auto& side : sides)
        if (!side) return;
    Place(*sides[0], {0, 0}, {size.x, lo.y});
    Place(*sides[1], {0, hi.y}, {size.x, size.y - hi.y});
    Place(*sides[2], {0, lo.y}, {lo.x, hi.y - lo.y});
    Place(*sides[3], {hi.x, lo.y}, {size.x - hi.x, hi.y - lo.y});
}
