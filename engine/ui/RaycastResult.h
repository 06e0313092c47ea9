#pragma once
// One UI element under a screen point, as a raycast found it. Valid for the frame it was made in.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Camera* eventCamera = nullptr;  // null for overlays
    CanvasSortKey sortKey;
    int depth = 0;          // drawing position in its canvas: higher draws later, on top
    Vector3 worldPosition;  // where the point meets the element's plane
    Vector2 screenPosition;
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
