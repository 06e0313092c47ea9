// A board's worth of drawing under Mesa's software renderer at the phone-like window size: 300 composed
// objects of about 500 triangles from six templates, all casting shadows, and 500 live particles. Each
// iteration is one whole frame, finished on the GPU; counters give the median frame time and draw calls.
// Arguments: MSAA samples, and whether one object turns every frame (the shadow map and the opaque picture
// are then redrawn each frame; on a still board both are kept, and only the particles are drawn).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace {

using namespace engine;

// About 500 triangles: a body, a head, a ring, a hat and a handle, each in its own colour.
std::shared_ptr<Mesh> Template(int variant) {
    const Color palette[6] = {{0.95f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 0.95f, 1},
                              {0.98f, 0.8f, 0.2f, 1}, {0.8f, 0.4f, 0.9f, 1}, {0.2f, 0.8f, 0.85f, 1}};
    const Color a = palette[variant % 6], b = palette[(variant + 2) % 6];
    MeshBuilder mb;
    mb.Add(*Primitives::Sphere(12, 8),
           Matrix4x4::TRS({0, 0.3f, 0}, Quaternion::Identity(), {0.6f, 0.6f, 0.6f}), a);
    mb.Add(*Primitives::Box(),
           Matrix4x4::TRS({0, -0.1f, 0}, Quaternion::Euler(0, 15.0f * variant, 0), {0.5f, 0.2f, 0.5f}), b);
    mb.Add(*Primitives::Cylinder(16), Matrix4x4::TRS({0, 0, 0}, Quaternion::Identity(), {0.3f, 0.15f, 0.3f}),
           b);
    mb.Add(*Primitives::Cone(16), Matrix4x4::TRS({0, 0.7f, 0}, Quaternion::Identity(), {0.3f, 0.3f, 0.3f}),
           a);
    mb.Add(*Primitives::Torus(16, 6),
           Matrix4x4::TRS({0, 0.3f, 0}, Quaternion::Euler(90, 0, 0), {0.8f, 0.8f, 0.8f}), b);
    return mb.Build("Template");
}

void BM_BoardFrame(benchmark::State& state) {
    static test::XvfbDisplay display;
    if (!display.IsReady()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    std::string error;
    static std::unique_ptr<Window> window =
        Window::Create(WindowDef{.width = 540, .height = 960, .title = "bench", .vsync = false}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One renderer per sample count; the window is shared.
    static std::unique_ptr<GlRenderer> renderers[5];
    const int samples = static_cast<int>(state.range(0));
    auto& renderer = renderers[samples];
    if (!renderer) renderer = GlRenderer::Create(*window, GlRendererDef{.msaaSamples = samples}, error);
    RenderSettings::msaaSamples = samples;
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    renderer->Install(loop);
    Transform* turning = nullptr;
    scenes.RegisterScene("Board", [&turning](Scene&) {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.GetTransform().SetPosition({0, 16, -9});
        cam.GetTransform().LookAt({0, 0, 0.5f});
        cam.AddComponent<Camera>().SetFieldOfView(45);
        GameObject& light = GameObject::Create("Light");
        light.GetTransform().SetEulerAngles({50, 40, 0});
        light.AddComponent<Light>();
        GameObject& floor = GameObject::Create("Floor");
        floor.GetTransform().SetPosition({0, -0.1f, 0});
        floor.GetTransform().SetLocalScale({12, 0.2f, 18});
        auto& fr = floor.AddComponent<MeshRenderer>();
        fr.SetMesh(Primitives::Shared(PrimitiveType::Box));
        fr.SetSharedMaterial(Material::Create({0.93f, 0.86f, 0.96f, 1}));
        std::shared_ptr<Mesh> meshes[6];
        for (int i = 0; i < 6; ++i) meshes[i] = Template(i);
        auto material = Material::Create();
        material->SetRenderQueue(3000);
        for (int i = 0; i < 300; ++i) {
            GameObject& g = GameObject::Create("Object");
            g.GetTransform().SetPosition({static_cast<float>(i % 15) * 0.7f - 5,
                                          0.4f + static_cast<float>(i / 150),
                                          static_cast<float>((i / 15) % 10) * 1.1f - 5.5f});
            g.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
            auto& r = g.AddComponent<MeshRenderer>();
            r.SetMesh(meshes[i % 6]);
            r.SetSharedMaterial(material);
            if (i == 0) turning = &g.GetTransform();
        }
        for (int i = 0; i < 5; ++i) {
            GameObject& fx = GameObject::Create("Fx");
            fx.GetTransform().SetPosition({static_cast<float>(i) * 2 - 4, 2, 0});
            auto& ps = fx.AddComponent<ParticleSystem>();
            ps.looping = true;
            ps.duration = 1;
            ps.maxParticles = 100;
            ps.startLifetime = 100;  // none dies: the count stays at 100 per system
            ps.bursts = {{0, 100}};
            ps.startSpeed = 0.3f;
        }
    });
    scenes.LoadSceneImmediate("Board");
    for (int i = 0; i < 3; ++i) loop.RunFrame();

    std::vector<double> frames;
    frames.reserve(1024);
    const bool moving = state.range(1) != 0;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (moving) turning->SetEulerAngles({0, static_cast<float>(++frame % 360), 0});
        loop.RunFrame();
        glFinish();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(frames.begin(), frames.end());
    const RenderStats& stats = renderer->GetStats();
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_calls"] = stats.shadowDrawCalls;
    state.counters["opaque_calls"] = stats.opaqueDrawCalls;  // 0 when the still picture is put back
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
}
BENCHMARK(BM_BoardFrame)
    ->Args({4, 0})
    ->Args({1, 0})
    ->Args({4, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
