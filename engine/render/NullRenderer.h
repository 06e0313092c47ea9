#pragma once
// The renderer of headless runs: draws nothing, keeps the Screen at a fixed size so camera math and UI
// layout behave as in a window, and counts what it would have drawn.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(int width = 540, int height = 960);

    void RenderFrame() override;
    std::optional<Image> CaptureFrame() override { return std::nullopt; }
    bool IsHeadless() const override { return true; }
};

}  // namespace engine
