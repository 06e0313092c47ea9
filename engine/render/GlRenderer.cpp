#include "engine/render/GlRenderer.h"

// Rejected alternatives, for the record:
// - An sRGB framebuffer for the gamma step: ES 3.0 cannot switch the encoding off, so blits and render
//   textures would encode twice on a phone. Shaders encode instead, and blending happens on encoded values.
// - Per-object draws: 300 objects of one template would be 300 calls. Opaque meshes batch by
//   (queue, shading, texture, sidedness, mesh) and draw instanced; colour and emission ride per instance.
// - Back-to-front sorting of opaque objects in transparent queues: depth-written surfaces need no order, and
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/GlRendererState.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/GlWarmUp.h"

namespace engine {

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, const GlRendererDef& def, std::string& error) {
    if (epoxy_gl_version() < 33 && !epoxy_is_desktop_gl()) {
        error = "OpenGL 3.3 core is needed";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(window, def));
    State& s = *r->state;
    struct {
        detail::Program& p;
        const char* vs;
        const char* fs;
        const char* defines;
    } programs[] = {{s.lit.lit[0], detail::LitVertex, detail::LitFragment, ""},
                    {s.lit.lit[1], detail::LitVertex, detail::LitFragment, detail::TexturedDefine},
                    {s.depth, detail::DepthVertex, detail::DepthFragment, ""},
                    {s.outline, detail::OutlineVertex, detail::ColorFragment, ""}};
    for (auto& entry : programs) {
        entry.p.id =
            detail::LinkProgram({detail::GlslHeader, entry.defines, detail::MeshVertexInputs, entry.vs},
                                {detail::GlslHeader, entry.defines, entry.fs}, error);
        if (!entry.p.id) return nullptr;
        entry.p.Locate();
    }
    if (!s.opaqueCache.Init(error) || !s.transparent.Init(error) || !s.shadow.Init(def.shadowMapSize, error))
        return nullptr;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.def.msaaSamples = std::clamp(def.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));
    Log::Format("GlRenderer: up to {}x MSAA, {} shadow map", s.def.msaaSamples, s.def.shadowMapSize);
    return r;
}

GlRenderer::GlRenderer(Window& w, const GlRendererDef& def) : window(w), state(std::make_unique<State>()) {
    state->def = def;
}

GlRenderer::~GlRenderer() = default;

// Sizes the targets to the window and the device tier's settings as they stand this frame.
static void EnsureTargets(GlRenderer::State& s, int windowW, int windowH) {
    const float scale = std::clamp(RenderSettings::renderScale, 0.25f, 1.0f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * scale)));
    const int wanted = std::clamp(RenderSettings::msaaSamples, 1, s.def.msaaSamples);
    const int samples = wanted > 1 ? wanted : 0;
    if (s.msaaFbo && s.targetWidth == w && s.targetHeight == h && s.targetSamples == samples &&
        s.windowWidth == windowW && s.windowHeight == windowH)
        return;
    if (!s.msaaFbo) {
        s.msaaFbo = detail::GlFramebuffer::Create();
        s.msaaColor = detail::GlRenderbuffer::Create();
        s.msaaDepth = detail::GlRenderbuffer::Create();
        s.scaledFbo = detail::GlFramebuffer::Create();
        s.scaledColor = detail::GlRenderbuffer::Create();
        s.scaledDepth = detail::GlRenderbuffer::Create();
        s.resolveFbo = detail::GlFramebuffer::Create();
        s.resolveColor = detail::GlRenderbuffer::Create();
        s.resolveDepth = detail::GlRenderbuffer::Create();
    }
    s.targetWidth = w;
    s.targetHeight = h;
    s.targetSamples = samples;
    // Each flush stores the target and loads it again; a multisampled one costs more to store than binned
    // triangles save, so its frames are queued whole.
    s.lit.queue.SetChunk(samples > 0 ? std::numeric_limits<long>::max() : s.def.queuedTriangles);
    s.windowWidth = windowW;
    s.windowHeight = windowH;
    detail::RenderbufferStorage(s.msaaColor, samples, GL_RGBA8, w, h);
    detail::RenderbufferStorage(s.msaaDepth, samples, GL_DEPTH24_STENCIL8, w, h);
    detail::AttachRenderbuffers(s.msaaFbo, s.msaaColor, s.msaaDepth, "scene target", w, h);
    detail::RenderbufferStorage(s.scaledColor, 0, GL_RGBA8, w, h);
    detail::RenderbufferStorage(s.scaledDepth, 0, GL_DEPTH24_STENCIL8, w, h);
    detail::AttachRenderbuffers(s.scaledFbo, s.scaledColor, s.scaledDepth, "scaled scene copy", w, h);
    // Depth too: world texts in the UI hide behind what stands in front of them.
    detail::RenderbufferStorage(s.resolveColor, 0, GL_RGBA8, windowW, windowH);
    detail::RenderbufferStorage(s.resolveDepth, 0, GL_DEPTH24_STENCIL8, windowW, windowH);
    detail::AttachRenderbuffers(s.resolveFbo, s.resolveColor, s.resolveDepth, "picture", windowW, windowH);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.opaqueCache.Resize(w, h, s.msaaFbo.Get(), samples == 0);
    s.frameDrawn = false;
    Log::Format("GlRenderer: scene drawn at {}x{} ({}x MSAA) for a {}x{} window", w, h, std::max(1, samples),
                windowW, windowH);
}

// Below full scale: the scene, resolved at its own size, stretched over the full-size picture, so the UI can
// be drawn over it at full resolution; with its depth when the UI tests against it.
static void ScaleSceneToPicture(const GlRenderer::State& s, bool withDepth) {
    GLuint source = s.msaaFbo.Get();
    const int w = s.targetWidth, h = s.targetHeight;
    if (s.targetSamples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo.Get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.scaledFbo.Get());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        source = s.scaledFbo.Get();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo.Get());
    glBlitFramebuffer(0, 0, w, h, 0, 0, s.windowWidth, s.windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    if (withDepth)
        glBlitFramebuffer(0, 0, w, h, 0, 0, s.windowWidth, s.windowHeight,
                          GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
}

// Below full scale, for a scene nothing was drawn on: the stretched picture would be its clear colour at the
// far depth, so the full-size picture is cleared to that instead of stretching a blank one.
static void ClearPicture(const GlRenderer::State& s, const Color& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo.Get());
    glViewport(0, 0, s.windowWidth, s.windowHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

static void DrawOutlines(GlRenderer::State& s, const Matrix4x4& viewProj, int w, int h, RenderStats& stats) {
    if (!s.frame.outlineBatches.empty()) {
        glEnable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        const float heightScale = static_cast<float>(h) / 960.0f;
        for (std::size_t i = 0; i < s.frame.outlineBatches.size(); ++i) {
            const detail::MeshBatch& b = s.frame.outlineBatches[i];
            glBindVertexArray(b.mesh->vao.Get());
            detail::SetInstanceAttributes(s.frame.instanceBuffer.buffer.Get(), b.firstInstance);
            glUseProgram(s.depth.id.Get());
            glUniformMatrix4fv(s.depth.viewProj, 1, GL_FALSE, viewProj.m.data());
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glUseProgram(s.outline.id.Get());
            glUniformMatrix4fv(s.outline.viewProj, 1, GL_FALSE, viewProj.m.data());
            glUniform2f(s.outline.viewport, static_cast<float>(w), static_cast<float>(h));
            glUniform1f(s.outline.width, s.frame.outlineWidths[i] * heightScale);
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
            stats.drawCalls += 2;
        }
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
    }
}

static void DrawOpaque(GlRenderer::State& s, const Camera& cam, const Matrix4x4& viewProj,
                       const detail::LitLighting& lighting, int w, int h, RenderStats& stats) {
    // The first screen camera that clears its picture may reuse last frame's opaque meshes and outlines.
    // Outlines belong to the picture: drawn over a restored one, they would leave the resolved edge colour
    // between object and outline. Blended things are drawn over it each frame.
    if (s.opaqueCache.TryReuse(cam, viewProj, s.frame, s.shadow.Draws(), lighting)) {
        s.opaqueCache.Restore(stats);
        s.lit.bound = 0;
    } else {
        const bool exact = s.targetSamples == 0 && !lighting.shadowOn;
        if (!s.opaqueCache.DrawOverSleepers(s.lit, s.gpu, s.frame, exact, stats)) {
            const int before = stats.drawCalls;
            for (const detail::MeshBatch& b : s.frame.opaqueBatches)
                s.lit.DrawBatch(s.gpu, s.frame.instanceBuffer.buffer.Get(), b, stats);
            stats.opaqueDrawCalls += stats.drawCalls - before;
        }
        DrawOutlines(s, viewProj, w, h, stats);
        s.opaqueCache.AfterDraw();
    }
}

static void DrawCamera(GlRenderer::State& s, Camera& cam, RenderStats& stats) {
    int w = s.targetWidth, h = s.targetHeight;
    if (const auto& rt = cam.GetTargetTexture()) {
        detail::GpuTexture* g = s.gpu.Texture(rt);
        glBindFramebuffer(GL_FRAMEBUFFER, g->fbo.Get());
        w = g->width;
        h = g->height;
        if (rt->TakeClearRequest()) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo.Get());
    }
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (cam.GetClearFlags() == CameraClearFlags::SolidColor) {
        Color bg = cam.GetBackgroundColor();
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.GetClearFlags() != CameraClearFlags::Nothing) glClear(clear);

    const Matrix4x4 viewProj = cam.GetViewProjectionMatrix();
    s.frame.BuildForCamera(s.gpu, cam, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    const detail::LitLighting lighting = s.shadow.Lighting();
    s.lit.Use(cam, viewProj, lighting);
    // Nothing opaque: the clear is the picture, and putting back a kept one would only cost a full-screen
    // pass.
    if (!s.frame.opaqueBatches.empty() || !s.frame.outlineBatches.empty())
        DrawOpaque(s, cam, viewProj, lighting, w, h, stats);
    s.transparent.Draw(s.gpu, s.lit, s.frame, cam, viewProj, stats);
}

void GlRenderer::RenderFrame() {
    State& s = *state;
    stats = {};
    window.RefreshSize();
    EnsureTargets(s, window.GetDrawableWidth(), window.GetDrawableHeight());
    stats.sceneWidth = s.targetWidth;
    stats.sceneHeight = s.targetHeight;
    stats.sceneSamples = std::max(1, s.targetSamples);
    if (++s.frameCounter % 120 == 0) s.gpu.CollectGarbage();

    for (const ParticleSystem* p : ParticleSystem::All().Items()) stats.particles += p->GetParticleCount();
    s.frame.Collect(s.gpu);
    s.shadow.Update(s.frame, Light::Main(), Camera::Main(), s.depth, s.lit.queue, stats);

    // Render-texture cameras first, so screen cameras can show what they drew.
    s.cameras.assign(Camera::All().Items().begin(), Camera::All().Items().end());
    auto cameraLess = [](const Camera* a, const Camera* b) {
        if (static_cast<bool>(a->GetTargetTexture()) != static_cast<bool>(b->GetTargetTexture()))
            return static_cast<bool>(a->GetTargetTexture());
        return a->GetDepth() < b->GetDepth();
    };
    // Insertion sort: stable without the buffer std::stable_sort allocates, and there are only a few.
    for (std::size_t i = 1; i < s.cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameraLess(s.cameras[j], s.cameras[j - 1]); --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    // The first screen camera that clears to its colour clears the whole target anyway: a second full-screen
    // clear costs the software rasteriser a millisecond.
    const auto firstScreen = std::find_if(s.cameras.begin(), s.cameras.end(),
                                          [](const Camera* c) { return !c->GetTargetTexture(); });
    if (firstScreen == s.cameras.end() || (*firstScreen)->GetClearFlags() != CameraClearFlags::SolidColor) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo.Get());
        glViewport(0, 0, s.targetWidth, s.targetHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    s.opaqueCache.BeginFrame();
    const int drawsBefore = stats.drawCalls;
    Color sceneColor{0, 0, 0, 1};
    for (Camera* cam : s.cameras) {
        DrawCamera(s, *cam, stats);
        if (!cam->GetTargetTexture() && cam->GetClearFlags() == CameraClearFlags::SolidColor)
            sceneColor = cam->GetBackgroundColor();
    }
    glBindVertexArray(0);
    // At full scale the UI is drawn into the scene target and multisampled with it; below, over the
    // stretched picture at the window's own resolution.
    const bool scaled = s.targetWidth != s.windowWidth || s.targetHeight != s.windowHeight;
    if (scaled && stats.drawCalls == drawsBefore)
        ClearPicture(s, sceneColor);
    else if (scaled)
        ScaleSceneToPicture(s, overlay && (!overlayNeedsDepth || overlayNeedsDepth()));
    const GLuint uiTarget = scaled ? s.resolveFbo.Get() : s.msaaFbo.Get();
    if (overlay) {
        glBindFramebuffer(GL_FRAMEBUFFER, uiTarget);
        overlay(s.windowWidth, s.windowHeight,
                [&s, uiTarget](const std::shared_ptr<Texture>& tex) -> unsigned {
                    detail::GpuTexture* g = s.gpu.Texture(tex);
                    // A render texture's first upload binds the default framebuffer.
                    glBindFramebuffer(GL_FRAMEBUFFER, uiTarget);
                    return g ? g->texture.Get() : s.gpu.White();
                });
        glBindVertexArray(0);
        glUseProgram(0);
    }
    if (!scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo.Get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo.Get());
        glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth, s.targetHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.windowWidth, s.windowHeight, 0, 0, s.windowWidth, s.windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frameDrawn = true;
    window.SwapBuffers();
}

void GlRenderer::AfterFrame() {
    State& s = *state;
    if (!s.frameDrawn || s.warmedSamples == s.targetSamples) return;
    const auto start = std::chrono::steady_clock::now();
    detail::WarmUp(s, overlayWarmUp);
    s.warmedSamples = s.targetSamples;
    Log::Format("GlRenderer: shaders for {}x MSAA built in {:.0f} ms", std::max(1, s.targetSamples),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

bool GlRenderer::IsWarmedUp() const {
    return state->frameDrawn && state->warmedSamples == state->targetSamples;
}

std::optional<Image> GlRenderer::CaptureFrame() {
    State& s = *state;
    if (!s.frameDrawn) return std::nullopt;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo.Get());
    Image img = detail::ReadPixels(s.windowWidth, s.windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return img;
}

}  // namespace engine
