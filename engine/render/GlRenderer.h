#pragma once
// The OpenGL renderer (3.3 core, using only what OpenGL ES 3.0 also has). Per camera: a soft shadow map of
// the key light, opaque meshes batched by mesh and material and drawn instanced, mesh outlines, then
// transparent meshes, sprites, trails and particles back to front; all into a multisampled target that is
// resolved to the window. The device tier's RenderSettings (render scale, multisampling, shadow distance)
// take effect on the next frame; the UI is always drawn at the window's resolution. While nothing opaque
// changes, the screen camera's opaque picture and outlines are put back from a copy instead of drawn again.
// Once the first frame is on screen, the shaders of every pass are built ahead of their first real use.
// Lighting is computed in linear space and written gamma-encoded (sRGB). Owned by the app, after the Window
// it draws into; needs that window's GL context current.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

struct GlRendererDef {
    int msaaSamples = 4;       // the most multisampling RenderSettings may ask for; 1 turns it off
    int shadowMapSize = 2048;  // texels per side
    // Triangles drawn between flushes of the driver's queue, which holds at most two such chunks: a software
    // rasteriser keeps every queued triangle binned in memory. Single-sampled scene targets only.
    int queuedTriangles = 8192;
};

class GlRenderer final : public Renderer {
  public:
    // Null with error when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(Window& window, const GlRendererDef& def, std::string& error);
    ~GlRenderer() override;

    void RenderFrame() override;
    std::optional<Image> CaptureFrame() override;
    bool IsHeadless() const override { return false; }

    // --- overlay
    // The GL texture name of a texture, uploaded through the renderer's cache when needed.
    using TextureName = std::function<unsigned(const std::shared_ptr<Texture>&)>;
    // Draws over the cameras' picture (width x height pixels, multisampled target bound, depth kept) before
    // it is resolved and shown: the UI. May change any GL state; empty: none.
    using Overlay = std::function<void(int width, int height, const TextureName& textureName)>;
    // Whether this frame's overlay tests against the scene's depth; when it does not, a scene drawn below
    // full scale stretches only its colour to the window. Empty: always.
    using OverlayNeedsDepth = std::function<bool()>;
    void SetOverlay(Overlay draw, OverlayNeedsDepth needsDepth = {}) {
        overlay = std::move(draw);
        overlayNeedsDepth = std::move(needsDepth);
    }
    // Draws into the bound width x height target once with each of the textures, in every state the overlay
    // draws in, so the driver builds its shaders during the warm-up rather than in a frame the player sees.
    using OverlayWarmUp = std::function<void(const std::vector<std::shared_ptr<Texture>>& textures, int width,
                                             int height, const TextureName& textureName)>;
    void SetOverlayWarmUp(OverlayWarmUp warm) { overlayWarmUp = std::move(warm); }

    // After the first frame is on screen, and again after the scene target's multisampling changes: builds
    // the shaders of every program and pipeline state and blit the frames use.
    void AfterFrame() override;
    bool IsWarmedUp() const override;

    struct State;  // its parts, one per job; defined in detail/GlRendererState.h

  private:
    GlRenderer(Window& window, const GlRendererDef& def);
    Window& window;
    std::unique_ptr<State> state;
    Overlay overlay;
    OverlayNeedsDepth overlayNeedsDepth;
    OverlayWarmUp overlayWarmUp;
};

}  // namespace engine
