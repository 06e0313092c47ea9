/*
 * Keeps the list of enabled mesh renderers and decides when a renderer shares its material and
 * when it has a copy. OnEnable and OnDisable enter and leave the list that All exposes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<MeshRenderer>& Renderers() {
    static RenderList<MeshRenderer> list;
    return list;
}
const std::shared_ptr<Material>& DefaultMaterial() {
    static std::shared_ptr<Material> m = Material::Create();
    return m;
}
}  // namespace

MeshRenderer::MeshRenderer() : material(DefaultMaterial()) {}

// slot and ownsMaterial stay at their defaults: the copy takes its own place in the list, and its
// GetMaterial clones before handing out a material.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      material(other.material),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {}

const RenderList<MeshRenderer>& MeshRenderer::All() {
    return Renderers();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    // Null falls back to the default, which keeps material non-null.
    material = m ? std::move(m) : DefaultMaterial();
    // Without this reset GetMaterial could hand out the shared material for editing.
    ownsMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
    if (!ownsMaterial) {
        material = std::make_shared<Material>(material ? *material : *DefaultMaterial());
        ownsMaterial = true;
    }
    return *material;
}

Bounds MeshRenderer::GetBounds() const {
    if (!mesh) return Bounds(GetTransform().GetPosition(), Vector3::Zero());
    return mesh->GetBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    Renderers().Add(this, slot);
}

void MeshRenderer::OnDisable() {
    Renderers().Remove(slot);
}

}  // namespace engine
