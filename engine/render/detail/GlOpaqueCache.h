#pragma once
// The opaque picture of the screen camera, single-sampled (ES 3.0 cannot blit into a multisampled target):
// put back while everything that shapes it stays the same, with a plain copy into a single-sampled target and
// a full-screen pass into a multisampled one. Captured only once the key has held for a frame, so a moving
// board pays no copy. Owned by the GL renderer.
//
// While some meshes move, a second picture keeps the ones that have slept for a while; the movers are drawn
// over it. Only where that is exact: single-sampled and without a shadow map, whose casters would shade the
// sleepers. A sleeper that wakes or goes, or one that joins, is repaired in the rectangle it covers: a tap
// that lifts one object off a pile costs a small redraw, not the whole pile.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/detail/GlBatches.h"
#include "engine/render/detail/ScreenRect.h"

namespace engine::detail {

class GlOpaqueCache {
  public:
    // The restore program reads the copies on units 2 and 3: 0 is for uploads, 1 for the shadow map.
    bool Init(std::string& error);
    // Sizes the copies to the scene target; forgets the picture.
    void Resize(int width, int height, GLuint sceneFbo, bool sceneSingleSampled);

    // Starts a frame: one camera per frame may use the cache.
    void BeginFrame() { taken = false; }
    // Whether this camera may reuse the cached picture: true when it is the frame's first screen camera that
    // clears, nothing it reads changed since the last frame, and the picture was captured. Otherwise the
    // caller draws, then calls AfterDraw.
    bool TryReuse(const Camera& cam, const Matrix4x4& viewProj, const FrameBatches& frame, int shadowDraws,
                  const LitLighting& lighting);
    // After the opaque pass of the camera TryReuse refused: captures the picture when the key held.
    void AfterDraw();
    // Draws the cached picture and its depth into the scene target.
    void Restore(RenderStats& stats);
    // For the camera TryReuse refused, in place of drawing every opaque batch: puts back the sleepers and
    // draws the rest, re-capturing the sleepers first when their set changed. False when the caller must draw
    // every batch. `exact`: the frame may compose sleepers and movers without changing a pixel.
    bool DrawOverSleepers(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame, bool exact,
                          RenderStats& stats);
    // Puts back a corner of the (possibly empty) picture into the given target of the scene's sampling, the
    // way Restore does; the target must be bound with its viewport set.
    void WarmUp(GLuint target, int size);
    void Forget() {
        captured = false;
        sleepersCaptured = false;
    }

  private:
    // Everything of one visible opaque renderer that shapes its pixels.
    struct Tracked {
        const MeshRenderer* renderer = nullptr;
        const Material* material = nullptr;
        std::uint64_t mesh = 0, meshVersion = 0, texture = 0, textureVersion = 0;
        std::uint32_t shading = 0, doubleSided = 0;
        std::array<float, InstanceFloats> instance{};
        ScreenRect rect;      // the pixels it may cover
        int stillFrames = 0;  // frames it has looked the same
        bool inPicture = false;
        bool seen = false;  // of last frame's: still visible this frame
        bool Same(const Tracked& o) const;
    };
    // A renderer that looked the same for this many frames joins the sleepers at the next capture.
    static constexpr int SleepAfterFrames = 8;
    // Still renderers drawn over the picture this many at a time before they are taken into it.
    static constexpr int RecaptureWhenWaiting = 4;

    // Updates `tracked` to this frame's visible renderers, in the order of the frame's instances; what left
    // the sleepers' picture marks its rectangle dirty.
    void Track(const FrameBatches& frame);
    // Draws the movers, or the sleepers that may cover `within` (all of them when null), in batch order.
    void DrawRuns(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame, bool sleepers,
                  const ScreenRect* within, RenderStats& stats);
    // A single-sampled target takes a plain copy; a multisampled one, which ES cannot blit into, a
    // full-screen pass.
    void RestorePicture(GLuint pictureFbo, GLuint colorTexture, GLuint depthTexture, RenderStats& stats);
    // Puts back the sleepers' picture with the waiting sleepers taken in and the dirty rectangle redrawn.
    void RepairSleepers(LitPrograms& lit, GpuCache& gpu, const FrameBatches& frame, RenderStats& stats);

    bool BuildKey(const Camera& cam, const Matrix4x4& viewProj, const FrameBatches& frame, int shadowDraws,
                  const LitLighting& lighting);

    Program restore;
    GlVertexArray restoreVao;
    GlFramebuffer fbo;
    GlTexture color, depth;
    int width = 0, height = 0;
    GLuint sceneFbo = 0;
    bool sceneSingleSampled = false;
    std::vector<std::uint32_t> key, cachedKey;  // this frame's and the last drawn frame's
    bool captured = false;                      // the cache holds cachedKey's picture
    bool taken = false;                         // this frame
    bool cacheable = false, same = false;       // the camera TryReuse last judged
    std::size_t sceneKeySize = 0;               // of key, the part before the batches
    Matrix4x4 cameraViewProj;                   // of the camera TryReuse last judged
    Color clearColor;                           // its background

    GlFramebuffer sleeperFbo;
    GlTexture sleeperColor, sleeperDepth;
    std::vector<std::uint32_t> sleeperSceneKey;  // camera, light and target of the sleepers' picture
    std::vector<Tracked> tracked, previous;      // this frame's in instance order; last frame's by renderer
    ScreenRect dirty;                            // where the sleepers' picture shows what left it
    bool sleepersCaptured = false;
};

}  // namespace engine::detail
