#pragma once
// The GL renderer's parts, one per job: GPU copies, the frame's batches, the shadow pass, the opaque picture
// cache and the blended pass, around the multisampled scene target they draw into.
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/render/detail/GlBatches.h"
#include "engine/render/detail/GlGpuCache.h"
#include "engine/render/detail/GlOpaqueCache.h"
#include "engine/render/detail/GlShadowPass.h"
#include "engine/render/detail/GlTransparentPass.h"

namespace engine {

struct GlRenderer::State {
    GlRendererDef def;
    detail::GpuCache gpu;
    detail::FrameBatches frame;
    detail::LitPrograms lit;
    detail::Program depth, outline;
    detail::GlShadowPass shadow;
    detail::GlOpaqueCache opaqueCache;
    detail::GlTransparentPass transparent;

    // The scene target the cameras draw into, at the device tier's render scale and multisampling, and the
    // full-size single-sampled picture the UI is drawn over and the window and screenshots read. Below full
    // scale, a multisampled scene is first resolved at its own size (a multisampled blit cannot scale).
    detail::GlFramebuffer msaaFbo, scaledFbo, resolveFbo;
    detail::GlRenderbuffer msaaColor, msaaDepth, scaledColor, scaledDepth, resolveColor, resolveDepth;
    int targetWidth = 0, targetHeight = 0;  // the scene target
    int targetSamples = 0;                  // 0: single-sampled
    int windowWidth = 0, windowHeight = 0;  // the full-size picture
    bool frameDrawn = false;
    int warmedSamples = -1;  // the scene target's sampling the shaders were last warmed for

    std::vector<Camera*> cameras;  // per frame; cleared, never shrunk
    std::int64_t frameCounter = 0;
};

}  // namespace engine
