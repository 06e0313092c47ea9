#pragma once
// Draws a list of textured, coloured triangles given in its Transform's local space, in one draw call:
// cut-out 2D art such as a posed skeleton. Blended and sorted with the other transparent things by its
// position; its triangles draw in list order. A component; whoever owns the triangles refills them.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

struct SpriteMeshVertex {
    Vector3 position;  // local space
    Vector2 uv;
    Color color;  // sRGB, straight alpha
};

class SpriteMeshRenderer : public Component {
  public:
    static const RenderList<SpriteMeshRenderer>& All();

    // Three vertices per triangle. Edit in place: clear() keeps the capacity, so refilling allocates nothing.
    std::vector<SpriteMeshVertex>& Vertices() { return vertices; }
    const std::vector<SpriteMeshVertex>& Vertices() const { return vertices; }
    // Null draws white.
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
    // Among things at the same distance, higher orders draw later (on top).
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<SpriteMeshVertex> vertices;
    std::shared_ptr<Texture> texture;
    int sortingOrder = 0;
    RenderSlot slot;
};

}  // namespace engine
