#pragma once
// Draws the UI with OpenGL: the world texts (depth-tested against the scene), then every canvas's draw list
// back to front, each batch with its texture, its material (image or distance-field text with outline) and
// its scissor rectangle. Blends in gamma space, as UI art is authored. Needs the GL context current for
// every call and at destruction; owned by whoever drives drawing (the renderer's overlay, a test).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class UiSystem;
struct UiDrawList;

class UiRenderPass {
  public:
    // The GL texture name of a texture, uploaded when needed (the renderer's cache, or this pass's own).
    using TextureName = std::function<unsigned(const std::shared_ptr<Texture>&)>;

    UiRenderPass();
    ~UiRenderPass();
    UiRenderPass(const UiRenderPass&) = delete;
    UiRenderPass& operator=(const UiRenderPass&) = delete;

    // Into the bound framebuffer, width x height pixels. textureName empty: this pass uploads itself.
    void Draw(const UiSystem& ui, int width, int height, const TextureName& textureName = {});
    // Into the bound framebuffer, width x height pixels: one triangle with each texture (and none) in each
    // state Draw uses, so the driver builds their shaders ahead of the first real frame.
    void WarmUp(const std::vector<std::shared_ptr<Texture>>& textures, int width, int height,
                const TextureName& textureName = {});
    // Into an offscreen target cleared to background, read back as an image (top row first).
    std::optional<Image> DrawToImage(const UiSystem& ui, int width, int height, const Color& background);

    // Draw calls of the last Draw.
    int GetDrawCalls() const { return drawCalls; }

    struct State;  // GL objects; defined in UiRenderPass.cpp

  private:
    // Sets up the pass's program and state; false when its shaders did not build.
    bool Begin(int width, int height);
    void End();
    void DrawList(const UiDrawList& list, int width, int height, const TextureName& textureName);

    std::unique_ptr<State> state;
    int drawCalls = 0;
};

}  // namespace engine
