/*
 * Lists the enabled sprite renderers and works out a sprite's world box from its size, pivot and
 * transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<SpriteRenderer>& Sprites() {
    static RenderList<SpriteRenderer> list;
    return list;
}
}  // namespace

const RenderList<SpriteRenderer>& SpriteRenderer::All() {
    return Sprites();
}

Bounds SpriteRenderer::GetBounds() const {
    if (!sprite) return Bounds(GetTransform().GetPosition(), Vector3::Zero());
    Vector2 size = sprite->GetSize();
    Vector2 pivot = sprite->GetPivot();
    // The centre is the quad's middle relative to the pivot: size 2x1 with pivot (0, 0) gives (1,
    // 0.5, 0).
    Bounds local(Vector3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0},
                 Vector3{size.x, size.y, 0});
    return local.Transformed(GetTransform().LocalToWorldMatrix());
}

void SpriteRenderer::OnEnable() {
    Sprites().Add(this, slot);
}

void SpriteRenderer::OnDisable() {
    Sprites().Remove(slot);
}

}  // namespace engine
