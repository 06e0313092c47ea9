/*
 * Keeps the list of enabled sprite meshes; its function-local static is built on first use,
 * whichever caller comes first.
 */
#include "engine/render/SpriteMeshRenderer.h"

namespace engine {

namespace {
RenderList<SpriteMeshRenderer>& Meshes() {
    static RenderList<SpriteMeshRenderer> list;
    return list;
}
}  // namespace

const RenderList<SpriteMeshRenderer>& SpriteMeshRenderer::All() {
    return Meshes();
}

void SpriteMeshRenderer::OnEnable() {
    Meshes().Add(this, slot);
}

void SpriteMeshRenderer::OnDisable() {
    Meshes().Remove(slot);
}

}  // namespace engine
