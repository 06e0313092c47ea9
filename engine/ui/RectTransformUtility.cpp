/*
 * Moves points between the screen and an element's plane. The point queries build on one another:
 * a ray is met with the plane in world space, the hit is taken into local space, and that point is
 * compared with the rectangle. An empty result from the first step passes through the others as
 * empty or false.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* camera) {
    const Transform& t = rect.GetTransform();
    const Vector3 origin = t.GetPosition();
    const Vector3 normal = t.Forward();
    // Without a camera the ray starts at z -10000 and runs along +z, so the hit keeps the screen
    // point's x and y.
    Vector3 rayOrigin{screen.x, screen.y, -1e4f};
    Vector3 dir{0, 0, 1};
    if (camera) {
        Ray ray = camera->ScreenPointToRay(screen);
        rayOrigin = ray.origin;
        dir = ray.direction;
    }
    const float denom = Vector3::Dot(dir, normal);
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    // Distance along the ray. Without a camera, a plane at z 0 with normal (0, 0, 1) gives (0 +
    // 10000) / 1, so the hit is at z 0.
    const float d = Vector3::Dot(origin - rayOrigin, normal) / denom;
    if (camera && d < 0) return std::nullopt;
    return rayOrigin + dir * d;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
    if (!world) return std::nullopt;
    Vector3 local = rect.GetTransform().InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    return local && rect.GetRect().Contains(*local);
}

Rect RectTransformUtility::GetScreenRect(const RectTransform& rect, const Camera* camera) {
    auto corners = rect.GetWorldCorners();
    // Starts inside out so the first corner replaces both bounds. A 100 pixel square turned by 45
    // degrees ends up about 141 wide.
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector3& c : corners) {
        Vector2 s = WorldToScreenPoint(camera, c);
        min = {std::min(min.x, s.x), std::min(min.y, s.y)};
        max = {std::max(max.x, s.x), std::max(max.y, s.y)};
    }
    return Rect::MinMax(min, max);
}

}  // namespace engine
