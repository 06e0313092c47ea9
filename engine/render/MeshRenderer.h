#pragma once
// Draws a Mesh with a Material at its GameObject's Transform. Renderers sharing a mesh and a material batch
// into one instanced draw. A component of a GameObject; copies share the mesh and material.
#include <memory>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer();
    // A copy shares the material and makes its own on its first GetMaterial, as the original did.
    MeshRenderer(const MeshRenderer& other);

    static const RenderList<MeshRenderer>& All();

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

    // The material as shared with other renderers; never null (a white lit one by default).
    const std::shared_ptr<Material>& GetSharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one on first call, so changes stay local.
    Material& GetMaterial();

    bool IsCastingShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }
    bool IsReceivingShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }

    // The world axis-aligned box around the mesh as it stands now; a zero box at the position without a mesh.
    Bounds GetBounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool ownsMaterial = false;  // material is this renderer's copy
    bool castShadows = true;
    bool receiveShadows = true;
    RenderSlot slot;
};

}  // namespace engine
