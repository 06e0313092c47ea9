#pragma once
// Conversions between screen points and UI rectangles. camera is the canvas's event camera: null for
// overlay canvases, whose world space is screen pixels. Screen points are pixels from the bottom-left.
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
  public:
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // Where the screen point's ray meets the rectangle's plane, in world space; empty when it runs parallel
    // to the plane or meets it behind the camera.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* camera);
    // The same point in the rectangle's local space (relative to its pivot).
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    // The rectangle's screen-space bounding box.
    static Rect GetScreenRect(const RectTransform& rect, const Camera* camera);
};

}  // namespace engine
