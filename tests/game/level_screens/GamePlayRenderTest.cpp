// Level 1 drawn under a private Xvfb: the settled pile on the board, then three objects in the bar.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PlayHarness.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace {

using Pixel = engine::Image::Pixel;

Pixel At(const engine::Image& image, float fx, float fyFromTop) {
    return image.AtScreen(static_cast<int>(fx * image.width),
                          static_cast<int>((1 - fyFromTop) * image.height));
}

// Share of pixels in the rectangle (fractions of the frame, y from the top) that differ from `plain` by more
// than a small tolerance: how much is drawn on an otherwise plain area.
float BusyShare(const engine::Image& image, float x0, float y0, float x1, float y1, Pixel plain) {
    int busy = 0, all = 0;
    for (float fy = y0; fy < y1; fy += 1.0f / image.height)
        for (float fx = x0; fx < x1; fx += 1.0f / image.width) {
            Pixel c = At(image, fx, fy);
            int d = std::abs(c.r - plain.r) + std::abs(c.g - plain.g) + std::abs(c.b - plain.b);
            busy += d > 60 ? 1 : 0;
            ++all;
        }
    return all ? static_cast<float>(busy) / all : 0;
}

}  // namespace

TEST(GamePlayRender, SettledPileThenThreeObjectsInTheBar) {
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
    engine::Log::SetQuiet(true);
    app::AppOptions o;
    o.fixedDt = 1.0 / 60.0;
    o.seed = 3;
    o.dataDir = play_test::FreshDataDir().string();
    o.level = 1;
    app::App game(o);
    ASSERT_NE(game.GetRenderer(), nullptr);
    engine::Input::Reset();
    game.Scenes().LoadSceneImmediate("GamePlay");
    game.RunFrames(240);
    std::string dir = std::string(ZORV_SOURCE_DIR) + "/build/";
    ASSERT_TRUE(game.GetRenderer()->SaveScreenshot(dir + "gameplay-settled.png"));
    std::optional<engine::Image> settled = game.GetRenderer()->CaptureFrame();
    ASSERT_TRUE(settled);
    // The board shows its objects: a fair share of it differs from the floor's colour at its corner.
    Pixel floor = At(*settled, 0.15f, 0.20f);
    EXPECT_GT(BusyShare(*settled, 0.12f, 0.17f, 0.88f, 0.72f, floor), 0.02f);

    for (int i = 0; i < 3; ++i) {
        std::vector<MatchObject*> tappable = play_test::PlayHarness::TappableObjects();
        ASSERT_FALSE(tappable.empty());
        engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(tappable.front()->GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        game.RunFrames(30);
    }
    game.RunFrames(60);
    ASSERT_TRUE(game.GetRenderer()->SaveScreenshot(dir + "gameplay-three-taps.png"));
    std::optional<engine::Image> tapped = game.GetRenderer()->CaptureFrame();
    ASSERT_TRUE(tapped);
    EXPECT_EQ(UnderBoxController::instance->listMatchObject.size(), 3u);
    // The bar's band: plain slots before, objects standing in three of them after.
    Pixel slot = At(*settled, 0.5f, 0.86f);
    float before = BusyShare(*settled, 0.05f, 0.82f, 0.95f, 0.90f, slot);
    float after = BusyShare(*tapped, 0.05f, 0.82f, 0.95f, 0.90f, slot);
    EXPECT_GT(after, before + 0.03f) << "before " << before << " after " << after;
    engine::Log::SetQuiet(false);
}
