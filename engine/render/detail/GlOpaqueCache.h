#pragma once
// The opaque picture of the screen camera, single-sampled (ES 3.0 cannot blit into a multisampled target):
// put back with a full-screen pass while everything that shapes it stays the same. Captured only once the
// key has held for a frame, so a moving board pays no copy. Owned by the GL renderer.
#include <cstdint>
#include <vector>

#include "engine/render/detail/GlBatches.h"

namespace engine::detail {

class GlOpaqueCache {
  public:
    // The restore program reads the copies on units 2 and 3: 0 is for uploads, 1 for the shadow map.
    bool Init(std::string& error);
    // Sizes the copies to the scene target; forgets the picture.
    void Resize(int width, int height);

    // Starts a frame: one camera per frame may use the cache.
    void BeginFrame() { taken = false; }
    // Whether this camera may reuse the cached picture: true when it is the frame's first screen camera that
    // clears, nothing it reads changed since the last frame, and the picture was captured. Otherwise the
    // caller draws, then calls AfterDraw.
    bool TryReuse(const Camera& cam, const Matrix4x4& viewProj, const FrameBatches& frame, int shadowDraws,
                  const LitLighting& lighting);
    // After the opaque pass of the camera TryReuse refused: captures the picture when the key held.
    void AfterDraw(GLuint sceneFbo);
    // Draws the cached picture and its depth into the bound target.
    void Restore(RenderStats& stats);
    void Forget() { captured = false; }

  private:
    bool BuildKey(const Camera& cam, const Matrix4x4& viewProj, const FrameBatches& frame, int shadowDraws,
                  const LitLighting& lighting);

    Program restore;
    GlVertexArray restoreVao;
    GlFramebuffer fbo;
    GlTexture color, depth;
    int width = 0, height = 0;
    std::vector<std::uint32_t> key, cachedKey;  // this frame's and the last drawn frame's
    bool captured = false;                      // the cache holds cachedKey's picture
    bool taken = false;                         // this frame
    bool cacheable = false, same = false;       // the camera TryReuse last judged
};

}  // namespace engine::detail
