#pragma once
// Draws a coloured rim of a fixed width in pixels around the MeshRenderer of the same GameObject, over
// whatever lies behind it and never over the object itself. On while the component is enabled.
#include "engine/math/Color.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline : public Component {
  public:
    static const RenderList<Outline>& All();

    // Pixels at the default 540x960 screen; scaled with the screen height on larger ones.
    float GetOutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float pixels) { outlineWidth = pixels < 0 ? 0 : pixels; }
    Color GetOutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& c) { outlineColor = c; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float outlineWidth = 2;
    Color outlineColor{1, 1, 1, 1};
    RenderSlot slot;
};

}  // namespace engine
