#pragma once
// Base of everything a canvas draws and the pointer can hit: a colour, a raycast-target flag and a mesh
// built from the element's rectangle. The mesh is rebuilt only when the graphic says it is stale (a colour,
// sprite or text change) or its rectangle changed; a move alone re-transforms the cached triangles.
// A component on a UI object below a Canvas; it adds a RectTransform to its object when there is none.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color GetColor() const { return color; }
    void SetColor(const Color& value);
    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }
    // A second colour multiplied over the first, for whoever else colours the element (a button's
    // transition) without overwriting the colour the game set.
    Color GetTint() const { return tint; }
    void SetTint(const Color& value);
    // What the mesh is drawn in: colour times tint.
    Color GetDrawColor() const { return color * tint; }
    // Off: the pointer passes through (the graphic still draws).
    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    RectTransform& GetRectTransform() const;
    // The nearest enabled canvas on this object or above; null outside every canvas.
    Canvas* GetCanvas() const;

    // The mesh must be built again before the next draw.
    void SetVerticesDirty() { meshDirty = true; }
    // Width and height a layout gives it when it controls the size; 0 when it has no natural size. Text
    // answers from its laid-out lines, an image from its sprite.
    virtual Vector2 GetPreferredSize() { return {0, 0}; }

    // --- canvas update
    // Rebuilds or re-transforms when stale; true when the world mesh changed. O(vertices) when it did.
    bool UpdateWorldMesh();
    const UiMesh& GetWorldMesh() const { return worldMesh; }

  protected:
    // Fills mesh in local space from rect. Called only when stale.
    virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect) = 0;

  private:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
    bool meshDirty = true;
    Rect lastRect;
    std::uint64_t transformVersion = 0;
    UiMesh localMesh;
    UiMesh worldMesh;
};

}  // namespace engine
