#pragma once
// The key light's shadow map: one cascade fitted to everything in shadow reach of the main camera, drawn
// only when a caster, its mesh or the light's box changes. Owned by the GL renderer.
#include <cstdint>
#include <vector>

#include "engine/render/detail/GlBatches.h"

namespace engine {
class Light;
}

namespace engine::detail {

class GlShadowPass {
  public:
    // False with error when the driver cannot draw depth into a texture.
    bool Init(int mapSize, std::string& error);

    // Fits the map to the frame's meshes and redraws it when what it holds changed. Turns the map off when
    // there is no light that casts, or nothing in reach.
    void Update(const FrameBatches& frame, const Light* light, const Camera* main, const Program& depth,
                GlQueueLimit& queue, RenderStats& stats);

    bool IsOn() const { return on; }
    // Counts redraws, so pictures lit by an older map are known stale.
    int Draws() const { return draws; }
    LitLighting Lighting() const { return {texture.Get(), on, mapSize, lightViewProj}; }
    const Matrix4x4& LightViewProj() const { return lightViewProj; }

  private:
    void Fit(const FrameBatches& frame, const Light& light, const Camera* main);
    bool BuildCasters(const FrameBatches& frame, const Camera* main);
    void Draw(const Program& depth, GlQueueLimit& queue, RenderStats& stats);
    // Storage of size x size texels for the bound map texture.
    void AllocateMap(int size);

    int mapSize = 0;
    int allocatedSize = 0;
    GlFramebuffer fbo;
    GlTexture texture;
    StreamBuffer instanceBuffer;
    Matrix4x4 lightViewProj;
    bool on = false;
    // What the map holds.
    bool valid = false;
    Matrix4x4 mapViewProj;
    std::vector<float> mapInstances;    // model matrices, by batch
    std::vector<std::uint64_t> mapKey;  // mesh id and version of each batch
    int draws = 0;
    // Per-frame scratch; cleared, never shrunk.
    std::vector<const MeshItem*> casters;
    std::vector<float> instances;
    std::vector<std::uint64_t> key;
    std::vector<MeshBatch> batches;
};

}  // namespace engine::detail
