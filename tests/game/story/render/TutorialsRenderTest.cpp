// Every tutorial overlay drawn under a private Xvfb, each in a fresh game at its level: what it teaches
// stands out bright from a darkened screen. ZORV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../../level_screens/PlayHarness.h"
#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/UIGameManager.h"
#include "game/story/TutorialStartNewGame.h"
#include "game/story/tutorials/TuturialLevel1.h"
#include "game/story/tutorials/TuturialLevel11.h"
#include "game/story/tutorials/TuturialLevel13.h"
#include "game/story/tutorials/TuturialLevel17.h"
#include "game/story/tutorials/TuturialLevel18.h"
#include "game/story/tutorials/TuturialLevel2.h"
#include "game/story/tutorials/TuturialLevel3.h"
#include "game/story/tutorials/TuturialLevel5.h"
#include "game/story/tutorials/TuturialLevel7.h"
#include "game/story/tutorials/TuturialLevel9.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"

// The software GL driver's run-time shader code allocates from an unnamed mapping, which no suppression can
// name; the same tutorials run leak-checked in the headless tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

bool RunUntil(app::App& game, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        game.RunFrames(1);
    }
    return done();
}

// Mean brightness (0..255) of a square of side 2r around a screen point.
float Brightness(const engine::Image& image, engine::Vector2 p, int r = 8) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(p.y) - r; y < static_cast<int>(p.y) + r; ++y)
        for (int x = static_cast<int>(p.x) - r; x < static_cast<int>(p.x) + r; ++x) {
            const auto px = image.AtScreen(x, y);
            sum += 0.299f * px.r + 0.587f * px.g + 0.114f * px.b;
            ++n;
        }
    return sum / static_cast<float>(n);
}

engine::Vector2 CentreOf(const engine::Component& c) {
    const engine::Rect r =
        engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

engine::Vector2 ScreenOf(const MatchObject& m) {
    const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(m.GetTransform().GetPosition());
    return {s.x, s.y};
}

bool ShownIn(const engine::Ref<engine::CanvasGroup>& g) {
    return g && g->GetGameObject().IsActiveInHierarchy() && g->GetAlpha() >= 1;
}

engine::Vector2 Booster(int i) {
    return CentreOf(*BoostController::instance->boostButtons[static_cast<std::size_t>(i)]);
}

struct Overlay {
    const char* file;
    const char* scene;
    int level;  // 1-based
    // Brings the tutorial to where it waits; false when it never got there.
    std::function<bool(app::App&)> show;
    // The screen point of what it lifts.
    std::function<engine::Vector2()> lifted;
};

bool Tutorial1Raised() {
    return TuturialLevel1::Instance && ShownIn(TuturialLevel1::Instance->msk_Highlight_3Object);
}

}  // namespace

TEST(TutorialsRender, EachOverlayDarkensTheScreenAroundWhatItTeaches) {
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
    engine::Log::SetQuiet(true);
    auto until = [](std::function<bool()> done) {
        return [done](app::App& game) { return RunUntil(game, done, 900); };
    };
    const std::vector<Overlay> overlays{
        {"tutorial-start.png", "Menu", 1,
         until([] { return TutorialStartNewGame::instance && ShownIn(TutorialStartNewGame::instance->bg); }),
         [] { return CentreOf(*TutorialStartNewGame::btnPlay()->GetComponent<engine::RectTransform>()); }},
        {"tutorial-level1-tap-three.png", "GamePlay", 1, until(&Tutorial1Raised),
         [] { return ScreenOf(*TuturialLevel1::Instance->matchObjectsHighlight[1]); }},
        {"tutorial-level2-timer.png", "GamePlay", 2, until([] {
             return TuturialLevel2::Instance && ShownIn(TuturialLevel2::Instance->msk_highlight_timer);
         }),
         [] {
             return CentreOf(*UIGameManager::instance->GetTimePack()
                                  ->GetGameObject()
                                  .GetComponent<engine::RectTransform>());
         }},
        {"tutorial-level3-magnet.png", "GamePlay", 3, until([] {
             return TuturialLevel3::Instance && TuturialLevel3::Instance->cv &&
                    ShownIn(TuturialLevel3::Instance->highlight);
         }),
         [] { return Booster(0); }},
        {"tutorial-level5-undo.png", "GamePlay", 5,
         [](app::App& game) {
             auto ready = [] {
                 GameManager* s = GameManager::instance.Get();
                 return s && s->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive() &&
                        !play_test::PlayHarness::TappableObjects().empty();
             };
             if (!RunUntil(game, ready, 900)) return false;
             game.RunFrames(60);
             const engine::Vector2 at = ScreenOf(*play_test::PlayHarness::TappableObjects().front());
             engine::Input::QueueTap(at);
             return RunUntil(
                 game,
                 [] {
                     return TuturialLevel5::Instance && TuturialLevel5::Instance->cv &&
                            ShownIn(TuturialLevel5::Instance->highlight);
                 },
                 300);
         },
         [] { return Booster(1); }},
        {"tutorial-level7-fan.png", "GamePlay", 7, until([] {
             return TuturialLevel7::Instance && TuturialLevel7::Instance->cv &&
                    ShownIn(TuturialLevel7::Instance->highlight);
         }),
         [] { return Booster(2); }},
        {"tutorial-level9-freeze.png", "GamePlay", 9, until([] {
             return TuturialLevel9::Instance && TuturialLevel9::Instance->cv &&
                    ShownIn(TuturialLevel9::Instance->highlight);
         }),
         [] { return Booster(3); }},
        {"tutorial-level8-airplane.png", "GamePlay", 8, until([] {
             return TuturialLevel17::Instance && ShownIn(TuturialLevel17::Instance->mask) &&
                    ShownIn(TuturialLevel17::Instance->msk_Highlight_Object);
         }),
         [] { return ScreenOf(*TuturialLevel17::Instance->targetObject); }},
        {"tutorial-level18-clock.png", "GamePlay", 18, until([] {
             return TuturialLevel18::Instance && ShownIn(TuturialLevel18::Instance->mask) &&
                    ShownIn(TuturialLevel18::Instance->msk_Highlight_Object);
         }),
         [] { return ScreenOf(*TuturialLevel18::Instance->targetObject); }},
        {"tutorial-level6-bomb.png", "Menu", 6,
         [](app::App& game) {
             if (!RunUntil(
                     game,
                     [] {
                         return MenuController::Instance() && MenuController::Instance()->CanPlayGame &&
                                TuturialLevel11::Instance;
                     },
                     900))
                 return false;
             MenuController::Instance()->PlayGame();
             return RunUntil(
                 game,
                 [] {
                     return TuturialLevel11::Instance->cv && ShownIn(TuturialLevel11::Instance->highlight);
                 },
                 300);
         },
         [] { return CentreOf(*LevelInfoCanvas::Instance->GetSelectYourBoosterItem(0)); }},
        {"tutorial-level13-mega-clock.png", "Menu", 13,
         [](app::App& game) {
             if (!RunUntil(
                     game,
                     [] {
                         return MenuController::Instance() && MenuController::Instance()->CanPlayGame &&
                                TuturialLevel13::Instance;
                     },
                     900))
                 return false;
             MenuController::Instance()->PlayGame();
             return RunUntil(
                 game,
                 [] {
                     return TuturialLevel13::Instance->cv && ShownIn(TuturialLevel13::Instance->highlight);
                 },
                 300);
         },
         [] { return CentreOf(*LevelInfoCanvas::Instance->GetSelectYourBoosterItem(1)); }},
    };
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.file);
        const engine::TempDir data("zorv-tutorials-render");
        app::AppOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 3;
        o.dataDir = data.Path().string();
        o.level = overlay.level;
        o.scene = overlay.scene;
        app::App game(o);
        ASSERT_NE(game.GetRenderer(), nullptr);
        engine::Input::Reset();
        story_intros::MarkAllSeen();  // the first chapter's intro would come before the first-game tutorial
        game.EnterFirstScene();
        ASSERT_TRUE(overlay.show(game));
        game.RunFrames(30);  // fades done
        ASSERT_TRUE(game.GetRenderer()->SaveScreenshot(data.ScreenshotPath(overlay.file)));
        std::optional<engine::Image> frame = game.GetRenderer()->CaptureFrame();
        ASSERT_TRUE(frame);
        const float dark = Brightness(*frame, {12, frame->height * 0.5f});
        const float lit = Brightness(*frame, overlay.lifted());
        EXPECT_LT(dark, 60) << "the screen is not darkened";
        EXPECT_GT(lit, dark + 60) << "what it teaches is not lifted out of the dark";
    }
    engine::Log::SetQuiet(false);
}
