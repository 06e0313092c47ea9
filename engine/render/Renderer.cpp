#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace engine {

Renderer::~Renderer() {
    RemoveHooks();
    if (current == this) current = nullptr;
}

void Renderer::RemoveHooks() {
    // The previous loop may be gone (tests build one per case); only a live current loop is touched.
    if (!loop || FrameLoop::Current() != loop) return;
    if (hook) loop->RemoveHook(hook);
    if (afterHook) loop->RemoveHook(afterHook);
}

void Renderer::Install(FrameLoop& frameLoop) {
    RemoveHooks();
    loop = &frameLoop;
    hook = frameLoop.AddHook(FramePhase::Render, "render", [this] { RenderFrame(); });
    afterHook = frameLoop.AddHook(FramePhase::EndOfFrame, "render.after", [this] { AfterFrame(); });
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
