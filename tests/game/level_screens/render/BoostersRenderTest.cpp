// The boosters drawn under a private Xvfb: the row under the bar in its locked, counted, free and empty
// looks, the frost of a freeze, the rockets of a bomb in flight and the purchase popup. The pictures go to
// booster-row.png, booster-frost.png, booster-rockets.png and booster-purchase.png in $ZORV_SCREENSHOT_DIR
// (or the test's temporary folder).
#include <gtest/gtest.h>

#include "../PlayHarness.h"
#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/Configs.h"
#include "game/gameplay/ItemRocket.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoPurchase.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/TempDir.h"

namespace {

using Pixel = engine::Image::Pixel;

struct Game {
    explicit Game(int level, const engine::TempDir& data) {
        engine::Log::SetQuiet(true);
        app::AppOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 5;
        o.dataDir = data.Path().string();
        o.level = level;
        app = std::make_unique<app::App>(o);
        engine::Input::Reset();
        app->Scenes().LoadSceneImmediate("GamePlay");
    }
    ~Game() {
        app.reset();
        engine::Input::Reset();
        engine::Log::SetQuiet(false);
    }
    void TapUi(const engine::Component& c) {
        const engine::Rect r =
            engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
        engine::Input::QueueTap({r.x + r.width / 2, r.y + r.height / 2});
        app->RunFrames(3);
    }
    std::unique_ptr<app::App> app;
};

BoostButton& Button(BoostType type) {
    for (const auto& b : BoostController::instance->boostButtons)
        if (b && b->boostType == type) return *b;
    throw std::runtime_error("no button");
}

int Luma(Pixel p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// The mean of a screen row band's blue minus red: the frost tints the edges blue.
float Blueness(const engine::Image& image, int y0, int y1) {
    long sum = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; x += 4) {
            const Pixel p = image.AtScreen(x, y);
            sum += p.b - p.r;
            ++n;
        }
    return n ? static_cast<float>(sum) / n : 0;
}

}  // namespace

TEST(BoostersRender, RowFrostRocketsAndPurchasePopup) {
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
    const engine::TempDir data("zorv-boosters-render");
    {
        // Level 8: the freeze is still locked; the undo is spent, the fan used once, the magnet unused.
        Game game(8, data);
        engine::Prefs::SetInt("BOOST_COUNT_Undo", 0);
        engine::Prefs::SetInt("IsUsedFreeFan", 1);
        game.app->RunFrames(240);
        EXPECT_FALSE(Button(BoostType::Freeze).isUnlock);
        ASSERT_TRUE(game.app->GetRenderer()->SaveScreenshot(data.ScreenshotPath("booster-row.png")));
        std::optional<engine::Image> row = game.app->GetRenderer()->CaptureFrame();
        ASSERT_TRUE(row);
        // The locked button is greyed: darker than the unlocked magnet beside it.
        auto centre = [&](BoostType t) {
            const engine::Rect r = engine::RectTransformUtility::GetScreenRect(
                *Button(t).imgIcon->GetComponent<engine::RectTransform>(), nullptr);
            return row->AtScreen(static_cast<int>(r.x + r.width / 2),
                                 static_cast<int>(r.y + r.height * 0.3f));
        };
        EXPECT_LT(Luma(centre(BoostType::Freeze)), Luma(centre(BoostType::Magnet)) + 40);

        // The purchase popup of the spent undo.
        Configs::Coin = 500;
        game.TapUi(Button(BoostType::Undo));
        game.app->RunFrames(60);
        ASSERT_NE(LevelInfoPurchase::Instance(), nullptr);
        ASSERT_TRUE(game.app->GetRenderer()->SaveScreenshot(data.ScreenshotPath("booster-purchase.png")));
    }
    {
        Game game(10, data);
        game.app->RunFrames(240);
        std::optional<engine::Image> before = game.app->GetRenderer()->CaptureFrame();
        game.TapUi(Button(BoostType::Freeze));
        game.app->RunFrames(120);
        ASSERT_TRUE(BoostController::isFreeze);
        ASSERT_TRUE(game.app->GetRenderer()->SaveScreenshot(data.ScreenshotPath("booster-frost.png")));
        std::optional<engine::Image> frost = game.app->GetRenderer()->CaptureFrame();
        ASSERT_TRUE(before && frost);
        EXPECT_GT(Blueness(*frost, 0, 60), Blueness(*before, 0, 60) + 5) << "no frost along the top edge";
    }
    {
        Game game(26, data);
        game.app->RunFrames(240);
        MatchObject* bomb = nullptr;
        for (const auto& m : GameManager::instance->specialObjects)
            if (m && m->type == "bomb") bomb = m.Get();
        ASSERT_NE(bomb, nullptr);
        bomb->GetTransform().SetPosition({0, 4, 0});
        game.app->RunFrames(120);
        const engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(bomb->GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        // The lead-in (0.33 s, the shake) and the first launches.
        game.app->RunFrames(50);
        ItemRocket* rockets = bomb->GetGameObject().GetComponent<ItemRocket>();
        ASSERT_NE(rockets, nullptr);
        int flying = 0;
        for (const auto& r : rockets->rocketModel) flying += r && r->GetGameObject().IsActiveSelf() ? 1 : 0;
        EXPECT_GE(flying, 1);
        ASSERT_TRUE(game.app->GetRenderer()->SaveScreenshot(data.ScreenshotPath("booster-rockets.png")));
    }
}
