/*
 * Tests a screen point against the elements collected for a canvas and appends one result per hit.
 * Enabled raycasters sit in a file-wide list that OnEnable and OnDisable maintain through slot.
 * Raycast rejects by canvas, flags and clip first, and only then projects the point onto the
 * element and compares it with the rectangle.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
RenderList<GraphicRaycaster> raycasters;
}

const RenderList<GraphicRaycaster>& GraphicRaycaster::All() {
    return raycasters;
}

void GraphicRaycaster::OnEnable() {
    raycasters.Add(this, slot);
}
void GraphicRaycaster::OnDisable() {
    raycasters.Remove(slot);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    // A disabled canvas counts as none, so Raycast then appends nothing.
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, const std::vector<CanvasElement>& elements,
                               std::vector<RaycastResult>& out) {
    Canvas* canvas = GetCanvas();
    if (!canvas) return;
    Camera* camera = canvas->GetEventCamera();
    const CanvasSortKey key = canvas->GetSortKey();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CanvasElement& e = elements[i];
        if (e.canvas != canvas || !e.blocksRaycasts || !e.graphic->IsRaycastTarget()) continue;
        if (e.clipped && !e.clip.Contains(screenPoint)) continue;
        const RectTransform& rt = e.graphic->GetRectTransform();
        auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screenPoint, camera);
        if (!world) continue;
        // In the element's own space its rotation and scale are undone, so a plain rectangle test
        // is enough.
        Vector3 local = rt.GetTransform().InverseTransformPoint(*world);
        if (!rt.GetRect().Contains({local.x, local.y})) continue;
        RaycastResult r;
        r.gameObject = &e.graphic->GetGameObject();
        r.graphic = e.graphic;
        r.canvas = canvas;
        r.eventCamera = camera;
        r.sortKey = key;
        // The index in elements becomes the depth, so a hit keeps its place in the collection.
        r.depth = static_cast<int>(i);
        r.worldPosition = *world;
        r.screenPosition = screenPoint;
        out.push_back(r);
    }
}

}  // namespace engine
