#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace engine {

Renderer::~Renderer() {
    if (loop && hook && FrameLoop::Current() == loop) loop->RemoveHook(hook);
    if (current == this) current = nullptr;
}

void Renderer::Install(FrameLoop& frameLoop) {
    // The previous loop may be gone (tests build one per case); only a live current loop is touched.
    if (loop && hook && FrameLoop::Current() == loop) loop->RemoveHook(hook);
    loop = &frameLoop;
    hook = frameLoop.AddHook(FramePhase::Render, "render", [this] { RenderFrame(); });
    current = this;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::optional<Image> frame = CaptureFrame();
    if (!frame) {
        Log::Format("Renderer: no frame to save to '{}'{}", path,
                    IsHeadless() ? " (headless: nothing is drawn)" : "");
        return false;
    }
    return frame->SavePng(path);
}

}  // namespace engine
