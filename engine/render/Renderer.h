#pragma once
// Draws every enabled camera's view of the scene once per frame, in the Render phase. GlRenderer draws with
// OpenGL into a window; NullRenderer draws nothing and lets everything else run headless. Owned by the app;
// Install registers it on the frame loop and makes it Current() until it is destroyed.
#include <optional>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/render/Image.h"

namespace engine {

// Counters of the last frame.
struct RenderStats {
    int drawCalls = 0;        // every draw call, shadow pass included
    int shadowDrawCalls = 0;  // of which in the shadow pass
    int opaqueDrawCalls = 0;  // of which opaque meshes of the camera passes; 0 when a still picture is reused
    int instances = 0;        // mesh instances drawn by the camera passes
    int triangles = 0;        // triangles submitted by the camera passes
    int particles = 0;
    int sceneWidth = 0, sceneHeight = 0;  // pixels of the 3D picture, at the device tier's render scale
    int sceneSamples = 1;                 // its multisampling
};

class Renderer {
  public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current() { return current; }

    // Renders on FramePhase::Render from the next frame on, and calls AfterFrame on FramePhase::EndOfFrame.
    void Install(FrameLoop& loop);
    // Draws one frame now (the Render hook calls it).
    virtual void RenderFrame() = 0;
    // At the end of every frame, once its picture is on screen: work that may wait for it.
    virtual void AfterFrame() {}
    // The last frame drawn; empty before the first one and when headless.
    virtual std::optional<Image> CaptureFrame() = 0;
    // Writes the last frame as PNG; false with a log line when there is none or it cannot be written.
    bool SaveScreenshot(const std::string& path);
    virtual bool IsHeadless() const = 0;
    // Whether the work AfterFrame does ahead of first use is done for the current settings.
    virtual bool IsWarmedUp() const { return true; }

    const RenderStats& GetStats() const { return stats; }

  protected:
    Renderer() = default;
    RenderStats stats;

  private:
    void RemoveHooks();
    FrameLoop* loop = nullptr;
    FrameLoop::HookId hook = 0, afterHook = 0;
    static inline Renderer* current = nullptr;
};

}  // namespace engine
