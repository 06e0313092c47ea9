#pragma once
// Lets the pointer hit the graphics of its canvas: those whose nearest canvas is the one on its object
// (a nested canvas needs a raycaster of its own to take the pointer). A component beside a Canvas.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GraphicRaycaster final : public Component {
  public:
    static const RenderList<GraphicRaycaster>& All();

    // Appends the hits of its canvas at the screen point, in no order. elements is the collection of the
    // canvas's sorting canvas.
    void Raycast(Vector2 screenPoint, const std::vector<CanvasElement>& elements,
                 std::vector<RaycastResult>& out);
    Canvas* GetCanvas() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderSlot slot;
};

}  // namespace engine
