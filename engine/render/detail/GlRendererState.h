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

    // The multisampled scene target and the single-sampled copy the window and screenshots read.
    detail::GlFramebuffer msaaFbo, resolveFbo;
    detail::GlRenderbuffer msaaColor, msaaDepth, resolveColor;
    int targetWidth = 0, targetHeight = 0;
    bool frameDrawn = false;

    std::vector<Camera*> cameras;  // per frame; cleared, never shrunk
    std::int64_t frameCounter = 0;
};

}  // namespace engine
