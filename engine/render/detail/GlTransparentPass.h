#pragma once
// Blended things of a camera pass: transparent meshes, sprites, trails and particles, sorted back to front
// within each render queue and drawn tested against depth without writing it. Owned by the GL renderer.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/detail/GlBatches.h"

namespace engine::detail {

class GlTransparentPass {
  public:
    bool Init(std::string& error);
    // Gathers and draws the camera's blended things over its opaque picture.
    void Draw(GpuCache& gpu, LitPrograms& lit, const FrameBatches& frame, const Camera& cam,
              const Matrix4x4& viewProj, RenderStats& stats);
    // Draws one quad over the bound target with the given texture, as a sprite or particle is drawn, in the
    // blending and depth state that is set.
    void WarmUp(GLuint texture);

  private:
    // A blended thing of a camera pass, drawn in order.
    struct Item {
        enum Kind { MeshKind, DynamicKind } kind;
        int queue;
        float distance;
        int order;
        MeshBatch mesh;       // MeshKind
        int firstVertex = 0;  // DynamicKind: a run of the dynamic vertex buffer
        int vertexCount = 0;
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::AlphaBlend;
        int sequence = 0;  // order of collection, the last sort key
    };

    void Collect(GpuCache& gpu, const FrameBatches& frame, const Camera& cam);

    Program unlit;
    GlVertexArray vao;
    StreamBuffer vertexBuffer;
    // Per-frame scratch; cleared, never shrunk.
    std::vector<Item> items;
    std::vector<float> vertices;
    std::vector<int> particleOrder;
};

}  // namespace engine::detail
