// The committed samples drawn under a private virtual display: three chests in the world at three moments of
// "open", and the character on a canvas in each outfit and in both combined. Pixels are checked where a
// part must (or must not) be. Writes skeletons.png to the temporary folder (or $ZORV_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/UiRenderPass.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/GlLeakSuppressions.h"

namespace engine {
namespace {

// Reads a sample from the source tree and decodes it as an asset, so its atlas image is picked up
// from the same folder. A file that cannot be opened gives empty data rather than an error at this
// point, and it is left to Decode to reject it.
std::shared_ptr<SkeletonData> LoadSample(const std::string& name) {
    AssetBytes bytes;
    bytes.address = "Assets/ZorvResources/Skeletons/" + name + ".json";
    bytes.name = name;
    bytes.file = std::filesystem::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Skeletons" / (name + ".json");
    std::ifstream in(bytes.file, std::ios::binary);
    bytes.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return SkeletonAssets::Decode(bytes);
}

constexpr float ChestScale = 0.007f;    // world units per skeleton unit
constexpr float CharacterScale = 1.3f;  // canvas units per skeleton unit

// The display, window, renderer and render pass are static and built once for the suite, while the
// scene belongs to each test. SetUp ties the shared renderer to the current test's loop and
// canvases, and TearDown unties the overlay. The released pointers are never deleted, so they last
// until the process ends.
class SkeletonRenderTest : public test::UiFixture {
  protected:
    static void SetUpTestSuite() {
        // SetUpTestSuite runs again when tests are repeated in one process; the first display,
        // window and renderer are then kept.
        if (display) return;
        static test::XvfbDisplay server;  // stopped at exit, after the last test
        display = &server;
        // Leaves window and renderer null, which SetUp and TearDown must allow for.
        if (!display->IsReady()) return;
        window = Window::Create(
                     WindowDef{.width = 540, .height = 960, .title = "skeleton test", .vsync = false}, error)
                     .release();
        if (window) renderer = GlRenderer::Create(*window, GlRendererDef{}, error).release();
        if (renderer) pass = new UiRenderPass();
    }

    void SetUp() override {
        // The order tells two cases apart: without a display the test is skipped, but with a
        // display and no renderer it fails and prints the error from Create.
        if (!display->IsReady()) GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(renderer) << error;
        renderer->Install(loop);
        // The callback holds this fixture, while the renderer outlives it. Without the reset in
        // TearDown, a later frame would call into a destroyed object.
        renderer->SetOverlay(
            [this](int w, int h, const GlRenderer::TextureName& name) { pass->Draw(ui, w, h, name); });
    }
    void TearDown() override {
        // TearDown also runs after a skip, when there is no renderer.
        if (renderer) renderer->SetOverlay({});
    }

    static inline test::XvfbDisplay* display = nullptr;
    static inline Window* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline UiRenderPass* pass = nullptr;
    static inline std::string error;
};

struct Rgb {
    int r, g, b;
};

TEST_F(SkeletonRenderTest, ChestOpensAndCharacterWearsEachOutfit) {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = camObj.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.8f);
    camera.SetBackgroundColor({0.86f, 0.88f, 1.0f, 1});
    camera.SetMain(true);

    auto chest = LoadSample("Chest");
    // The index of a moment is also the index of its chest from left to right, at x -1.8, 0 and
    // 1.8, and is what chestAt takes below.
    const float moments[3] = {0.2f, 0.8f, 1.4f};
    Vector3 chestPos[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& g = GameObject::Create("Chest");
        chestPos[i] = {-1.8f + 1.8f * i, 1.0f, 0};
        g.GetTransform().SetPosition(chestPos[i]);
        auto& anim = g.AddComponent<SkeletonAnimation>();
        anim.SetSkeletonData(chest);
        anim.SetScale(ChestScale);
        ASSERT_TRUE(anim.GetState()->SetAnimation(0, "open", false));
        // Steps straight to the moment in one go, before the time scale drops to zero, so the
        // three frames run later only draw the pose.
        anim.Step(moments[i]);
        anim.GetState()->SetTimeScale(0);  // hold the moment while frames run
    }

    auto character = LoadSample("Character");
    Canvas& canvas = MakeCanvas("Canvas", "UI", 0);
    // Canvas units from the centre of the canvas; characterAt starts from the same points.
    const Vector2 feet[3] = {{-340, -820}, {0, -820}, {340, -820}};
    // A null second part means an outfit of one piece. The first part also names the rect.
    const char* outfits[3][2] = {{"hat", nullptr}, {"scarf", nullptr}, {"hat", "scarf"}};
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt = MakeRect(outfits[i][0], canvas.GetTransform(), {10, 10}, feet[i]);
        auto& graphic = rt.GetGameObject().AddComponent<SkeletonGraphic>();
        graphic.SetSkeletonData(character);
        graphic.SetScale(CharacterScale);
        Skin outfit("outfit");
        for (const char* part : outfits[i])
            if (part) outfit.AddSkin(*character->FindSkin(part));
        graphic.GetSkeleton()->SetSkin(outfit);
        graphic.GetState()->SetAnimation(0, "idle", true);
    }
    // The components need frames to build and submit their meshes, so this must come before the
    // capture.
    Frames(3);

    std::optional<Image> image = renderer->CaptureFrame();
    ASSERT_TRUE(image);
    const char* dir = std::getenv("ZORV_SCREENSHOT_DIR");
    const std::string path =
        (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/skeletons.png";
    // An unsaved picture is a failure but does not stop the test, so the pixel checks still run on
    // the image in memory.
    EXPECT_TRUE(image->SavePng(path)) << path;

    // Takes a point in skeleton units from the chest's origin, scales it to world units and lets
    // the camera find the pixel. For (0, 146) that is 146 * 0.007 = 1.022 above the chest, so
    // world y 2.022.
    auto chestAt = [&](int i, float sx, float sy) {
        Vector3 s = camera.WorldToScreenPoint(chestPos[i] + Vector3{sx, sy, 0} * ChestScale);
        auto p = image->AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
        return Rgb{p.r, p.g, p.b};
    };
    // Shaking, closed: the orange lid where the glow will be, the golden lock over the chest's mouth.
    Rgb lid = chestAt(0, 0, 146), lock = chestAt(0, 0, 118);
    EXPECT_TRUE(lid.r > 150 && lid.g < 180 && lid.b < 120) << lid.r << " " << lid.g << " " << lid.b;
    EXPECT_TRUE(lock.r > 200 && lock.g > 150 && lock.b < 150) << lock.r << " " << lock.g << " " << lock.b;
    // Lifting: the lock is gone and the dark inside shows.
    Rgb inside = chestAt(1, 0, 118);
    EXPECT_TRUE(inside.r < 120 && inside.g < 90) << inside.r << " " << inside.g << " " << inside.b;
    // Open: the glow shines between the raised lid and the chest.
    Rgb glow = chestAt(2, 0, 146);
    EXPECT_TRUE(glow.r > 220 && glow.g > 200) << glow.r << " " << glow.g << " " << glow.b;

    // Two canvas units make one pixel, and (270, 480) is the middle of the 540x960 window. For
    // outfit 0 at (0, 320): y is -820 + 320 * 1.3 = -404, halved to -202, plus 480 gives 278; x is
    // -340 / 2 + 270 = 100. A change to the window size or CharacterScale moves these points.
    auto characterAt = [&](int i, float sx, float sy) {
        const Vector2 c = (feet[i] + Vector2{sx, sy} * CharacterScale) * 0.5f + Vector2{270, 480};
        auto p = image->AtScreen(static_cast<int>(c.x), static_cast<int>(c.y));
        return Rgb{p.r, p.g, p.b};
    };
    for (int i = 0; i < 3; ++i) {
        // Restates the outfits table: the hat is in 0 and 2, the scarf in 1 and 2. The two must
        // change together.
        const bool hat = i != 1, scarf = i != 0;
        Rgb top = characterAt(i, 0, 320), neck = characterAt(i, 0, 167);
        // Comparing with the flag checks both ways: the colour must be there when the part is worn
        // and must not be there when it is not.
        EXPECT_EQ(top.r > 200 && top.g < 150, hat) << "hat, outfit " << i << ": " << top.r << " " << top.g;
        EXPECT_EQ(neck.r > 220 && neck.g > 160 && neck.b < 120, scarf)
            << "scarf, outfit " << i << ": " << neck.r << " " << neck.g << " " << neck.b;
    }
}

}  // namespace
}  // namespace engine
