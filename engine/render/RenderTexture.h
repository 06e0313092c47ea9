#pragma once
// A texture that lives on the GPU only: a camera draws into it, materials and UI images sample it.
// Shared through std::shared_ptr; the GPU storage goes when the renderer sees it is no longer used.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
  public:
    RenderTexture(int width, int height) : Texture(width, height) {}

    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }

    bool IsRenderTexture() const override { return true; }
    // Asks the next frame to clear it to colour before anything draws (video start, reuse).
    void RequestClear() { clearRequested = true; }
    bool TakeClearRequest() {
        bool r = clearRequested;
        clearRequested = false;
        return r;
    }

  private:
    bool clearRequested = true;
};

}  // namespace engine
