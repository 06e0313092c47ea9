// The GL renderer draws the test scene under a private virtual display; pixels are checked where each
// object projects, so the camera math and the drawing are tested against each other.
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GlObjects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GlLeakSuppressions.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

Rgb At(const Image& img, Vector3 screen) {
    auto p = img.AtScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {p.r, p.g, p.b};
}

bool IsOutlineColour(const Rgb& c) {
    return c.r > 200 && c.b > 200 && c.g < 90;
}

class GlRendererTest : public ::testing::Test {
  protected:
    // One display, window and renderer for the whole binary, kept to the end of the process: the GL driver
    // unloads itself with its context and would leave its allocations to the leak checker as unreachable.
    static void SetUpTestSuite() {
        if (display) return;
        static test::XvfbDisplay server;  // stopped at exit, after the last test
        display = &server;
        if (!display->IsReady()) return;
        window =
            Window::Create(WindowDef{.width = 540, .height = 960, .title = "render test", .vsync = false},
                           setupError)
                .release();
        if (window) renderer = GlRenderer::Create(*window, GlRendererDef{}, setupError).release();
    }

    void SetUp() override {
        if (!display->IsReady()) GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(window) << setupError;
        ASSERT_TRUE(renderer) << setupError;
        renderer->Install(loop);
    }

    void TearDown() override { RenderSettings::Reset(); }

    GameObject& Object(const char* name, PrimitiveType type, Vector3 pos, Vector3 scale, Color color) {
        GameObject& g = GameObject::Create(name);
        g.GetTransform().SetPosition(pos);
        g.GetTransform().SetLocalScale(scale);
        auto& r = g.AddComponent<MeshRenderer>();
        r.SetMesh(Primitives::Shared(type));
        r.SetSharedMaterial(Material::Create(color));
        return g;
    }

    // Builds the test scene: lit primitives on a floor, a shadow caster, an emissive object, an outlined
    // object, a transparent sprite, a particle burst and a small black marker.
    void BuildScene() {
        scenes.RegisterScene("Test", [this](Scene&) {
            GameObject& camObj = GameObject::Create("Main Camera");
            camObj.GetTransform().SetPosition({0, 12, -8});
            camObj.GetTransform().LookAt({0, 0, 0.5f});
            camera = &camObj.AddComponent<Camera>();
            camera->SetFieldOfView(40);
            camera->SetBackgroundColor({0.6f, 0.8f, 0.95f, 1});
            camera->SetMain(true);

            GameObject& lightObj = GameObject::Create("Light");
            lightObj.GetTransform().SetEulerAngles({45, 60, 0});
            lightObj.AddComponent<Light>().SetShadowStrength(0.8f);

            Object("Floor", PrimitiveType::Box, {0, -0.1f, 0}, {12, 0.2f, 16}, {0.93f, 0.86f, 0.96f, 1});
            Object("Red", PrimitiveType::Sphere, {-1.5f, 0.5f, 2.5f}, {1, 1, 1}, {0.95f, 0.15f, 0.15f, 1});
            Object("Green", PrimitiveType::Box, {1.2f, 1, 2}, {1, 2, 1}, {0.2f, 0.85f, 0.3f, 1});
            GameObject& glow = Object("Glow", PrimitiveType::Cylinder, {-1.6f, 0.5f, -0.2f}, {1, 0.5f, 1},
                                      {0.1f, 0.1f, 0.1f, 1});
            Material& glowMat = glow.GetComponent<MeshRenderer>()->GetMaterial();
            glowMat.SetEmissionColor({1, 0.55f, 0.05f, 1});
            glowMat.EnableKeyword("_EMISSION");
            GameObject& blue =
                Object("Blue", PrimitiveType::Box, {0.8f, 0.5f, -1}, {1, 1, 1}, {0.2f, 0.4f, 1, 1});
            auto& outline = blue.AddComponent<Outline>();
            outline.SetOutlineColor({1, 0, 1, 1});
            outline.SetOutlineWidth(4);

            GameObject& spriteObj = GameObject::Create("Sprite");
            spriteObj.GetTransform().SetPosition({-1.5f, 0.05f, -2.8f});
            spriteObj.GetTransform().SetEulerAngles({90, 0, 0});
            spriteObj.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
            auto& sprite = spriteObj.AddComponent<SpriteRenderer>();
            sprite.SetSprite(Sprite::Create(
                std::make_shared<Texture>(100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 255))));
            sprite.SetColor({0, 1, 1, 0.5f});

            GameObject& fx = GameObject::Create("Burst");
            fx.GetTransform().SetPosition({1.6f, 1.2f, -3.3f});
            auto& ps = fx.AddComponent<ParticleSystem>();
            ps.startSpeed = 0;
            ps.startLifetime = 10;
            ps.startSize = 0.5f;
            ps.shapeRadius = 0.3f;
            ps.startColor = {1, 0.9f, 0.4f, 1};
            ps.endColor = {1, 1, 1, 1};
            ps.bursts = {{0, 80}};
            ps.maxParticles = 80;

            Object("Marker", PrimitiveType::Box, {0, 0.05f, -4}, {0.15f, 0.1f, 0.15f}, {0, 0, 0, 1})
                .GetComponent<MeshRenderer>()
                ->GetMaterial()
                .SetShading(ShadingModel::Unlit);
        });
        scenes.LoadSceneImmediate("Test");
    }

    static inline test::XvfbDisplay* display = nullptr;
    static inline Window* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline std::string setupError;
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    Camera* camera = nullptr;
};

TEST_F(GlRendererTest, DrawsTheTestSceneWhereTheCameraProjectsIt) {
    BuildScene();
    for (int i = 0; i < 5; ++i) loop.RunFrame();
    std::optional<Image> frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 540);
    ASSERT_EQ(frame->height, 960);
    if (const char* path = std::getenv("ZORV_RENDER_SCREENSHOT")) {
        EXPECT_TRUE(renderer->SaveScreenshot(path));
    }

    auto project = [&](Vector3 p) { return camera->WorldToScreenPoint(p); };
    Rgb red = At(*frame, project({-1.5f, 0.5f, 2.5f}));
    EXPECT_GT(red.r, red.g + 80) << "red sphere";
    EXPECT_GT(red.r, red.b + 80);
    Rgb green = At(*frame, project({1.2f, 2, 2}));
    EXPECT_GT(green.g, green.r + 60) << "green box top";
    EXPECT_GT(green.g, green.b + 60);
    Rgb blue = At(*frame, project({0.8f, 1, -1}));
    EXPECT_GT(blue.b, blue.r + 60) << "blue box top";

    // Emission: a near-black base glows orange.
    Rgb glow = At(*frame, project({-1.6f, 0.75f, -0.2f}));
    EXPECT_GT(glow.r, 200) << "emissive cylinder";
    EXPECT_GT(glow.g, 90);
    EXPECT_LT(glow.b, 120);

    // The shadow of the green box: where the light's ray through its middle meets the floor.
    const Vector3 dir = Quaternion::Euler(45, 60, 0) * Vector3::Forward();
    const Vector3 shadowPoint = Vector3{1.2f, 1, 2} + dir * (1.0f / -dir.y);
    Rgb shadowed = At(*frame, project(shadowPoint));
    Rgb lit = At(*frame, project({-0.2f, 0, 3.6f}));
    EXPECT_LT(shadowed.Sum(), lit.Sum() * 0.8) << "shadowed floor is darker than lit floor";
    EXPECT_GT(shadowed.Sum(), 60) << "shadows keep ambient light";

    // Outline: magenta just outside the blue box's silhouette, in every direction; none around the others.
    auto outlineNear = [&](Vector3 centreWorld, int maxSteps) {
        Vector3 c = project(centreWorld);
        int found = 0;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            for (int s = 0; s < maxSteps; ++s) {
                if (IsOutlineColour(At(*frame, {c.x + dx * s, c.y + dy * s, 0}))) {
                    ++found;
                    break;
                }
            }
        }
        return found;
    };
    EXPECT_EQ(outlineNear({0.8f, 1, -1}, 150), 4) << "outline on all four sides of the outlined box";
    EXPECT_EQ(outlineNear({-1.5f, 0.5f, 2.5f}, 150), 0) << "no outline around the red sphere";
    EXPECT_EQ(outlineNear({1.2f, 2, 2}, 150), 0) << "no outline around the green box";

    // The half-transparent cyan sprite over the pale floor: cyan-ish but still showing the floor's red.
    Rgb sprite = At(*frame, project({-1.5f, 0.05f, -2.8f}));
    Rgb floorNear = At(*frame, project({-1.5f, 0, -1.6f}));
    EXPECT_LT(sprite.r, floorNear.r - 60) << "the sprite tints the floor";
    EXPECT_GT(sprite.r, 40) << "the floor shows through the sprite";
    EXPECT_GE(sprite.g, floorNear.g - 20);

    // Additive particles brighten what is behind them.
    Rgb burst = At(*frame, project({1.6f, 1.2f, -3.3f}));
    EXPECT_GT(burst.r, 235);
    EXPECT_GT(burst.g, 220);

    // World to screen: the marker's projected centre is on the black marker, and a little off it is floor.
    Vector3 marker = project({0, 0.1f, -4});
    EXPECT_LT(At(*frame, marker).Sum(), 60) << "marker at " << marker.x << "," << marker.y;
    EXPECT_GT(At(*frame, {marker.x + 14, marker.y, 0}).Sum(), 300);
}

// The device tiers' settings, changed between frames: each holds from the next frame, the 3D picture is drawn
// at its share of the window and stretched over it, and the UI still gets the whole window.
TEST_F(GlRendererTest, DeviceTierTakesEffectOnTheNextFrame) {
    struct Tier {
        const char* name;
        float scale;
        int samples;
        float shadowDistance;
        int sceneWidth, sceneHeight;
    } tiers[] = {{"low", 0.75f, 1, 0, 405, 720},
                 {"high", 1, 4, 40, 540, 960},
                 {"medium", 0.8f, 2, 25, 432, 768},
                 {"low again", 0.75f, 1, 0, 405, 720}};
    BuildScene();
    int overlayWidth = 0, overlayHeight = 0;
    renderer->SetOverlay(
        [&](int w, int h, const GlRenderer::TextureName&) { overlayWidth = w, overlayHeight = h; });
    auto project = [&](Vector3 p) { return camera->WorldToScreenPoint(p); };
    const Vector3 dir = Quaternion::Euler(45, 60, 0) * Vector3::Forward();
    const Vector3 shadowPoint = Vector3{1.2f, 1, 2} + dir * (1.0f / -dir.y);
    for (const Tier& t : tiers) {
        SCOPED_TRACE(t.name);
        RenderSettings::renderScale = t.scale;
        RenderSettings::msaaSamples = t.samples;
        RenderSettings::shadowDistance = t.shadowDistance;
        loop.RunFrame();
        const RenderStats& stats = renderer->GetStats();
        EXPECT_EQ(stats.sceneWidth, t.sceneWidth);
        EXPECT_EQ(stats.sceneHeight, t.sceneHeight);
        EXPECT_EQ(stats.sceneSamples, t.samples);
        EXPECT_EQ(overlayWidth, 540);
        EXPECT_EQ(overlayHeight, 960);
        const Image frame = *renderer->CaptureFrame();
        ASSERT_EQ(frame.width, 540);
        ASSERT_EQ(frame.height, 960);
        // The picture fills the window where the camera projects it.
        const Rgb red = At(frame, project({-1.5f, 0.5f, 2.5f}));
        EXPECT_GT(red.r, red.g + 80) << "red sphere";
        const Vector3 marker = project({0, 0.1f, -4});
        EXPECT_LT(At(frame, marker).Sum(), 90) << "marker";
        EXPECT_GT(At(frame, {marker.x + 14, marker.y, 0}).Sum(), 300);
        const Rgb shadowed = At(frame, project(shadowPoint));
        const Rgb lit = At(frame, project({-0.2f, 0, 3.6f}));
        if (t.shadowDistance > 0)
            EXPECT_LT(shadowed.Sum(), lit.Sum() * 0.8) << "shadow drawn";
        else
            EXPECT_GT(shadowed.Sum(), lit.Sum() * 0.9) << "no shadow map";
    }
    renderer->SetOverlay({});
}

TEST_F(GlRendererTest, SharedMeshesAndMaterialsDrawInOneCall) {
    scenes.RegisterScene("Many", [](Scene&) {
        GameObject& camObj = GameObject::Create("Main Camera");
        camObj.GetTransform().SetPosition({0, 20, 0});
        camObj.GetTransform().SetEulerAngles({90, 0, 0});
        camObj.AddComponent<Camera>();
        auto material = Material::Create({0.9f, 0.5f, 0.2f, 1});
        for (int i = 0; i < 50; ++i) {
            GameObject& g = GameObject::Create("Ball");
            g.GetTransform().SetPosition({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) - 2});
            auto& r = g.AddComponent<MeshRenderer>();
            r.SetMesh(Primitives::Shared(PrimitiveType::Sphere));
            r.SetSharedMaterial(material);
            // A colour of its own still batches: colour rides per instance.
            if (i % 2) r.GetMaterial().SetColor({0.2f, 0.5f, 0.9f, 1});
        }
    });
    scenes.LoadSceneImmediate("Many");
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(renderer->GetStats().drawCalls, 1);
    EXPECT_EQ(renderer->GetStats().instances, 50);
}

TEST_F(GlRendererTest, ShadowMapIsRedrawnOnlyWhenACasterMoves) {
    BuildScene();
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    EXPECT_EQ(renderer->GetStats().shadowDrawCalls, 0) << "a still scene keeps its shadow map";

    // Move the tall green box forward: its shadow must follow in the same frame, and its old spot be lit.
    const Vector3 dir = Quaternion::Euler(45, 60, 0) * Vector3::Forward();
    auto shadowOf = [&](Vector3 centre) { return centre + dir * (1.0f / -dir.y); };
    const Vector3 oldShadow = shadowOf({1.2f, 1, 2});
    GameObject* green = nullptr;
    for (MeshRenderer* r : MeshRenderer::All().Items())
        if (r->GetGameObject().GetName() == "Green") green = &r->GetGameObject();
    ASSERT_TRUE(green);
    green->GetTransform().SetPosition({1.2f, 1, 0.5f});
    loop.RunFrame();
    EXPECT_GT(renderer->GetStats().shadowDrawCalls, 0);
    std::optional<Image> frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame);
    auto project = [&](Vector3 p) { return camera->WorldToScreenPoint(p); };
    Rgb lit = At(*frame, project({-0.2f, 0, 3.6f}));
    EXPECT_LT(At(*frame, project(shadowOf({1.2f, 1, 0.5f}))).Sum(), lit.Sum() * 0.8) << "new shadow";
    EXPECT_GT(At(*frame, project(oldShadow)).Sum(), lit.Sum() * 0.9) << "old shadow gone";
    // Casters of other meshes draw from their own part of the shadow instances: the sphere's shadow, seen
    // beyond the sphere's own silhouette.
    const Vector3 sphere{-1.5f, 0.5f, 2.5f};
    const Vector3 away = Vector3{dir.x, 0, dir.z}.Normalized() * 0.3f;
    EXPECT_LT(At(*frame, project(sphere + dir * (sphere.y / -dir.y) + away)).Sum(), lit.Sum() * 0.8)
        << "sphere";
}

MeshRenderer& Named(const char* name) {
    for (MeshRenderer* r : MeshRenderer::All().Items())
        if (r->GetGameObject().GetName() == name) return *r;
    ADD_FAILURE() << "no " << name;
    return *MeshRenderer::All().Items().front();
}

// A device tier's picture settings, in force from the next frame.
struct TierSettings {
    const char* name;
    float scale;
    int samples;
    float shadowDistance;
};
void Apply(const TierSettings& tier) {
    RenderSettings::renderScale = tier.scale;
    RenderSettings::msaaSamples = tier.samples;
    RenderSettings::shadowDistance = tier.shadowDistance;
}

// A new renderer's second frame, the red box moved after its first so that the second draws; warm: the
// shaders are built ahead between the two.
Image MovedFrame(Window& window, const GlRendererDef& def, bool warm) {
    std::string error;
    std::unique_ptr<GlRenderer> fresh = GlRenderer::Create(window, def, error);
    EXPECT_TRUE(fresh) << error;
    if (!fresh) return Image{};
    Named("Red").GetTransform().SetPosition({-1.5f, 0.5f, 2.5f});
    fresh->RenderFrame();
    if (warm) fresh->AfterFrame();
    Named("Red").GetTransform().SetPosition({-1.0f, 0.5f, 2.0f});
    fresh->RenderFrame();
    EXPECT_GT(fresh->GetStats().opaqueDrawCalls, 0) << "the second frame draws";
    return *fresh->CaptureFrame();
}

std::size_t DifferingBytes(const Image& a, const Image& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
    return differing;
}

// Below full scale the scene's depth reaches the UI only in the frames that ask for it (world texts), and
// then it is that frame's: where the red sphere stood, the floor behind it, after a frame that skipped it.
TEST_F(GlRendererTest, BelowFullScaleTheOverlaySeesThisFramesDepthWhenItAsks) {
    BuildScene();
    RenderSettings::renderScale = 0.75f;
    RenderSettings::msaaSamples = 1;
    RenderSettings::shadowDistance = 0;
    const Vector3 first{-1.5f, 0.5f, 2.5f}, second{1.5f, 0.5f, -2.5f};
    const Vector3 probe = camera->WorldToScreenPoint(first);
    bool askDepth = true;
    float depth = -1;
    renderer->SetOverlay(
        [&](int, int, const GlRenderer::TextureName&) {
            glReadPixels(static_cast<GLint>(probe.x), static_cast<GLint>(probe.y), 1, 1, GL_DEPTH_COMPONENT,
                         GL_FLOAT, &depth);
        },
        [&] { return askDepth; });
    loop.RunFrame();
    const float sphereDepth = depth;
    EXPECT_LT(sphereDepth, 1.0f);

    askDepth = false;
    Named("Red").GetTransform().SetPosition(second);
    loop.RunFrame();
    const Rgb moved = At(*renderer->CaptureFrame(), camera->WorldToScreenPoint(second));
    EXPECT_GT(moved.r, moved.g + 80) << "the picture needs no depth";

    askDepth = true;
    loop.RunFrame();
    EXPECT_GT(depth, sphereDepth) << "the floor behind where the sphere stood";
    EXPECT_LT(depth, 1.0f);
    renderer->SetOverlay({});
}

// A still picture's opaque meshes and outlines are drawn once and then put back; a change to any of them is
// shown in the frame it happens, and the changed picture is the one kept after.
TEST_F(GlRendererTest, StillPictureIsReusedUntilWhatItShowsChanges) {
    auto project = [&](Vector3 p) { return camera->WorldToScreenPoint(p); };
    auto isRed = [](Rgb c) { return c.r > c.g + 80 && c.r > c.b + 80; };
    Vector3 markerBefore;  // where the marker shows before the camera moves
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool(const Image&)> shows;  // true on the changed picture only
    };
    const Case cases[] = {
        {"moved object",
         [&] {
             Named("Red").GetTransform().SetPosition({-1.5f, 0.5f, 5});
         },
         [&](const Image& f) {
             return !isRed(At(f, project({-1.5f, 0.5f, 2.5f})));
         }},
        {"colour change",
         [&] {
             Named("Green").GetMaterial().SetColor({0.2f, 0.3f, 1, 1});
         },
         [&](const Image& f) {
             Rgb c = At(f, project({1.2f, 2, 2}));
             return c.b > c.g + 60;
         }},
        {"moved camera",
         [&] {
             camera->GetTransform().SetPosition({1, 12, -8});
         },
         [&](const Image& f) {
             return At(f, markerBefore).Sum() > 300 && At(f, project({0, 0.1f, -4})).Sum() < 60;
         }},
        {"outline off", [&] { Named("Blue").GetGameObject().GetComponent<Outline>()->SetOutlineWidth(0); },
         [&](const Image& f) {
             Vector3 c = project({0.8f, 1, -1});
             for (int x = 0; x < 150; ++x)
                 if (IsOutlineColour(At(f, {c.x + x, c.y, 0}))) return false;
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        loop.RunFrame();
        loop.RunFrame();  // the same again: drawn once more and kept
        markerBefore = project({0, 0.1f, -4});
        EXPECT_GT(renderer->GetStats().opaqueDrawCalls, 0);
        const Image drawn = *renderer->CaptureFrame();
        loop.RunFrame();
        EXPECT_EQ(renderer->GetStats().opaqueDrawCalls, 0) << "a still picture is put back";
        const Image reused = *renderer->CaptureFrame();
        EXPECT_TRUE(drawn.rgba == reused.rgba) << "the reused picture is the drawn one";
        EXPECT_FALSE(c.shows(reused));

        c.change();
        loop.RunFrame();
        EXPECT_GT(renderer->GetStats().opaqueDrawCalls, 0);
        EXPECT_TRUE(c.shows(*renderer->CaptureFrame())) << "changed in the same frame";
        loop.RunFrame();
        loop.RunFrame();
        EXPECT_EQ(renderer->GetStats().opaqueDrawCalls, 0);
        EXPECT_TRUE(c.shows(*renderer->CaptureFrame())) << "the changed picture is kept";
    }
}

// Single-sampled and without shadows, what sleeps is put back from a kept picture and only what moved is
// drawn over it; the frame equals one drawn whole. A sleeper that wakes or goes leaves the picture, and only
// the sleepers that may reach the pixels it covered are drawn again.
TEST_F(GlRendererTest, MovingObjectsAreDrawnOverTheKeptPictureOfSleepers) {
    struct Case {
        const char* name;
        std::function<void(int)> move;  // frame 1 to 30
        int movingDraws;
        int leavesAt;     // the frame a sleeper leaves the picture, checked for a small redraw; 0: none
        int batchChange;  // batches the scene gains (or loses) by the end
    };
    const Case cases[] = {
        {"one sphere moving",
         [](int f) {
             Named("Red").GetTransform().SetPosition({-1.5f + 0.05f * f, 0.5f, 2.5f});
         },
         1, 0, 0},
        {"a sleeper wakes",
         [](int f) {
             Named("Red").GetTransform().SetPosition({-1.5f, 0.5f + 0.02f * f, 2.5f});
             if (f >= 27) Named("Green").GetTransform().SetPosition({1.2f + 0.1f * (f - 26), 1, 2});
         },
         2, 27, 0},
        {"a sleeper goes",
         [](int f) {
             Named("Red").GetTransform().SetPosition({-1.5f, 0.5f + 0.02f * f, 2.5f});
             if (f == 20) Named("Marker").GetGameObject().SetActive(false);
         },
         1, 20, -1},
        {"one of a pile goes",
         [](int f) {
             Named("Red").GetTransform().SetPosition({-1.5f, 0.5f + 0.02f * f, 2.5f});
             if (f == 1) {
                 // Overlapping spheres: the repair redraws the neighbours in their order.
                 auto material = Material::Create({0.95f, 0.7f, 0.2f, 1});
                 for (int i = 0; i < 9; ++i) {
                     GameObject& g = GameObject::Create(i == 4 ? "PileMiddle" : "Pile");
                     g.GetTransform().SetPosition({0.3f + 0.5f * (i % 3), 0.4f + 0.1f * i, 0.3f * (i / 3)});
                     auto& r = g.AddComponent<MeshRenderer>();
                     r.SetMesh(Primitives::Shared(PrimitiveType::Sphere));
                     r.SetSharedMaterial(material);
                 }
             }
             if (f == 20) Named("PileMiddle").GetGameObject().SetActive(false);
         },
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::msaaSamples = 1;
        RenderSettings::shadowDistance = 0;
        BuildScene();
        // Particles age every frame: the pictures compared must not.
        for (ParticleSystem* p : ParticleSystem::All().Items()) scenes.Destroy(p->GetGameObject());
        loop.RunFrame();
        const int wholeDraws = renderer->GetStats().opaqueDrawCalls;
        for (int f = 1; f <= 30; ++f) {
            c.move(f);
            loop.RunFrame();
            if (f == c.leavesAt) {
                EXPECT_LT(renderer->GetStats().opaqueDrawCalls, wholeDraws)
                    << "only the sleepers around the one that left are drawn again, with the movers";
            }
        }
        EXPECT_EQ(renderer->GetStats().opaqueDrawCalls, c.movingDraws) << "only what moved is drawn";
        const Image partial = *renderer->CaptureFrame();

        // The same scene drawn whole: a new target keeps no sleepers.
        RenderSettings::msaaSamples = 2;
        loop.RunFrame();
        RenderSettings::msaaSamples = 1;
        loop.RunFrame();
        EXPECT_EQ(renderer->GetStats().opaqueDrawCalls, wholeDraws + c.batchChange);
        const Image whole = *renderer->CaptureFrame();
        ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
        EXPECT_EQ(DifferingBytes(partial, whole), 0u);
    }
}

// The shaders built after the first frame change no picture: two new renderers draw the same frames, one
// warmed between them, with an object moving so the second frame draws, at each tier's settings.
TEST_F(GlRendererTest, BuildingTheShadersAheadChangesNoPicture) {
    for (const TierSettings& tier : {TierSettings{"low", 0.75f, 1, 0}, TierSettings{"high", 1, 4, 40}}) {
        SCOPED_TRACE(tier.name);
        Apply(tier);
        BuildScene();
        const Image cold = MovedFrame(*window, GlRendererDef{}, false);
        const Image warmed = MovedFrame(*window, GlRendererDef{}, true);
        ASSERT_EQ(cold.rgba.size(), warmed.rgba.size());
        ASSERT_FALSE(cold.rgba.empty());
        EXPECT_EQ(DifferingBytes(cold, warmed), 0u);
    }
}

// Flushing the driver's queue after every draw, waiting for the draw before, gives the same picture as
// letting it collect a whole frame, in the shadow map, the kept picture of sleepers and the movers over it.
TEST_F(GlRendererTest, BoundingTheDriversQueueChangesNoPicture) {
    for (const TierSettings& tier :
         {TierSettings{"low", 0.75f, 1, 0}, TierSettings{"single-sampled with shadows", 1, 1, 40},
          TierSettings{"high", 1, 4, 40}}) {
        SCOPED_TRACE(tier.name);
        Apply(tier);
        BuildScene();
        const Image whole = MovedFrame(*window, GlRendererDef{.queuedTriangles = 1 << 30}, false);
        const Image flushed = MovedFrame(*window, GlRendererDef{.queuedTriangles = 1}, false);
        ASSERT_FALSE(whole.rgba.empty());
        ASSERT_EQ(whole.rgba.size(), flushed.rgba.size());
        EXPECT_EQ(DifferingBytes(whole, flushed), 0u);
    }
}

// A texture whose source can make its pixels again keeps none in RAM once uploaded; a renderer that comes
// later asks the source and draws the same picture. Trilinear, so the mip levels come from made pixels too.
TEST_F(GlRendererTest, PixelsThatCanBeMadeAgainLeaveRamOnceUploadedAndDrawTheSameLater) {
    BuildScene();
    auto pattern = [] {
        std::vector<std::uint8_t> rgba(64 * 64 * 4, 255);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 64 * 4);
        return rgba;
    };
    auto texture = std::make_shared<Texture>(64, 64, pattern());
    texture->SetFilter(TextureFilter::Trilinear);
    int made = 0;
    texture->SetPixelSource([&] {
        ++made;
        return pattern();
    });
    ASSERT_EQ(SpriteRenderer::All().Items().size(), 1u);
    SpriteRenderer* sprite = SpriteRenderer::All().Items().front();
    sprite->SetSprite(Sprite::Create(texture));
    sprite->SetColor({1, 1, 1, 1});

    const Image first = MovedFrame(*window, GlRendererDef{}, false);
    EXPECT_TRUE(texture->GetPixels().empty());
    EXPECT_EQ(made, 0) << "the first upload had the pixels";
    const Image later = MovedFrame(*window, GlRendererDef{}, false);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(texture->GetPixels().empty());
    ASSERT_FALSE(first.rgba.empty());
    ASSERT_EQ(first.rgba.size(), later.rgba.size());
    EXPECT_EQ(DifferingBytes(first, later), 0u);
    EXPECT_EQ(texture->CopyPixels(), pattern());
}

// Below full scale a scene with nothing in view is its camera's background over the whole window, the same
// as a stretched blank scene would be.
TEST_F(GlRendererTest, AnEmptySceneBelowFullScaleFillsTheWindowWithTheBackground) {
    scenes.RegisterScene("Empty", [](Scene&) {
        GameObject& camObj = GameObject::Create("Main Camera");
        auto& cam = camObj.AddComponent<Camera>();
        cam.SetBackgroundColor({0.6f, 0.8f, 0.2f, 1});
        cam.SetMain(true);
        // Out of view: nothing is drawn on the scene.
        GameObject& behind = GameObject::Create("Behind");
        behind.GetTransform().SetPosition({0, 0, -20});
        behind.AddComponent<MeshRenderer>().SetMesh(Primitives::Shared(PrimitiveType::Sphere));
    });
    RenderSettings::renderScale = 0.75f;
    RenderSettings::msaaSamples = 1;
    scenes.LoadSceneImmediate("Empty");
    for (int f = 0; f < 3; ++f) loop.RunFrame();
    const Image frame = *renderer->CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    std::size_t other = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
        other += frame.rgba[i] != 153 || frame.rgba[i + 1] != 204 || frame.rgba[i + 2] != 51;
    EXPECT_EQ(other, 0u);
}

TEST_F(GlRendererTest, MeshesOutsideTheViewAreNotDrawn) {
    scenes.RegisterScene("Culled", [](Scene&) {
        GameObject& camObj = GameObject::Create("Main Camera");
        camObj.GetTransform().SetPosition({0, 20, 0});
        camObj.GetTransform().SetEulerAngles({90, 0, 0});
        camObj.AddComponent<Camera>();
        // Ten in view, ten beside it, ten behind the camera.
        for (int i = 0; i < 30; ++i) {
            GameObject& g = GameObject::Create("Ball");
            const float x = static_cast<float>(i % 10) - 5;
            g.GetTransform().SetPosition(i < 10   ? Vector3{x, 0, 0}
                                         : i < 20 ? Vector3{x + 60, 0, 0}
                                                  : Vector3{x, 30, 0});
            g.AddComponent<MeshRenderer>().SetMesh(Primitives::Shared(PrimitiveType::Sphere));
        }
    });
    scenes.LoadSceneImmediate("Culled");
    loop.RunFrame();
    EXPECT_EQ(renderer->GetStats().instances, 10);
}

// The render loop's steady frame allocates nothing, with a caster moving every frame so the shadow map is
// redrawn each time.
TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    BuildScene();
    Transform* green = nullptr;
    for (MeshRenderer* r : MeshRenderer::All().Items())
        if (r->GetGameObject().GetName() == "Green") green = &r->GetTransform();
    ASSERT_TRUE(green);
    int frame = 0;
    auto step = [&] {
        green->SetEulerAngles({0, static_cast<float>(++frame), 0});
        loop.RunFrame();
    };
    for (int i = 0; i < 30; ++i) step();
    const std::size_t before = test::AllocationCount();
    for (int i = 0; i < 300; ++i) step();
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_GT(renderer->GetStats().shadowDrawCalls, 0);
}

TEST_F(GlRendererTest, ScreenshotWritesAPngOfTheLastFrame) {
    BuildScene();
    loop.RunFrame();
    auto path = std::filesystem::temp_directory_path() / ("zorv-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

// Both stages compile on their own, but the vertex stage has no entry point: only the link status tells.
TEST_F(GlRendererTest, ProgramsThatDoNotLinkAreRefusedWithTheDriversLog) {
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* noMain = "#version 330 core\nvoid helper() { gl_Position = vec4(0.0); }\n";
    const char* good = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    std::string error;
    EXPECT_TRUE(detail::LinkProgram({vertex}, {good}, error)) << error;
    EXPECT_FALSE(detail::LinkProgram({noMain}, {good}, error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(detail::LinkProgram({vertex}, {"#version 330 core\nvoid main() { nonsense; }\n"}, error));
    EXPECT_NE(error.find("fragment shader compile failed"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
