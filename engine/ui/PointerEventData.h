#pragma once
// What a pointer event handler is told: where the pointer is and was, and which objects the press, the
// hover and the drag belong to. One per event system, reused every frame; valid during the call only.
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

struct PointerEventData {
    Vector2 position;       // pixels, bottom-left origin
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the pointer went down
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;  // the object under the pointer
    Ref<GameObject> pointerPress;  // the object whose handler took the down
    Ref<GameObject> pointerDrag;   // the object whose handler takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The camera of the canvas under the pointer; null for overlays.
    Camera* GetPressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* GetEnterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
};

}  // namespace engine
