// The panels around a level drawn under a private Xvfb, each over level 1: the level-complete panel with
// three stars, the failed panel, both continue offers and the pause panel. Each must show its cream body
// and, where it has them, its stars and buttons.
#include <cstdlib>
#include <functional>

#include "../PlayHarness.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/TutorialData.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/PanelLevelComplete.h"
#include "game/level_screens/PanelOutOfSpace.h"
#include "game/level_screens/PanelPauseGame.h"
#include "game/level_screens/PanelTimeUp.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/TempDir.h"

namespace {

using Pixel = engine::Image::Pixel;

// Dereferences the component lookup unchecked, so c must sit on an object that has a
// RectTransform. The result is in the same pixel coordinates that Share uses to read the captured
// frame.
engine::Rect ScreenRect(const engine::Component& c) {
    return engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
}

// The three floors ask for a bright pixel and r >= b keeps it warm. (255, 240, 200) passes, while
// a bluish (230, 240, 255) fails on the last condition alone.
bool IsCream(Pixel p) {
    return p.r > 225 && p.g > 200 && p.b > 150 && p.r >= p.b;
}

// The ceiling on blue separates this from the panel's body: cream needs blue above 150 and yellow
// needs it below 120, so no pixel passes both tests.
bool IsStarYellow(Pixel p) {
    return p.r > 200 && p.g > 150 && p.b < 120;
}

template <typename Test>
float Share(const engine::Image& image, const engine::Rect& r, Test test) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            hit += test(image.AtScreen(x, y)) ? 1 : 0;
            ++all;
        }
    // A rectangle that truncates to no pixels gives 0 instead of a division by zero, so it fails
    // the lower bounds checked below.
    return all ? static_cast<float>(hit) / all : 0;
}

// Objects inactive in the hierarchy are skipped, so a button inside a hidden panel counts as
// absent. That lets callers poll for a panel through one of its buttons. The first match wins.
engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : engine::SceneManager::Current()->FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().GetName() == name && b->GetGameObject().IsActiveInHierarchy()) return b;
    return nullptr;
}

// One row of the table: how to bring a panel up in a running level and what must then be visible.
// The file name doubles as the label of the row's failures.
struct Screen {
    const char* file;
    // Brings the panel up; returns false when it never showed.
    std::function<bool(app::App&)> open;
    std::vector<const char*> buttons;  // visible once it is up
    // Rows that leave this out keep false, which skips the star checks.
    bool threeStars = false;
};

// Tests done before each frame and once more after the last, so a condition that already holds
// costs no frame. With the step of 1/60 s set below, a limit of 300 is 5 s of game time.
bool RunUntil(app::App& game, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        game.RunFrames(1);
    }
    return done();
}

// A goal whose count has dropped to 0 no longer matches, so the tapping loop goes only after what
// is still needed.
bool IsGoalType(const std::string& type) {
    for (const MatchObjectData& d : GameManager::instance->targetObjects)
        if (d.icon == type && d.count > 0) return true;
    return false;
}

}  // namespace

// Each row gets a fresh app: it enters the level, waits for play to start, opens its panel, lets
// it settle and captures one frame. The positions of buttons, body and stars are then compared
// with the pixels of that frame.
TEST(LevelPanelsRender, EachPanelShowsItsBodyStarsAndButtonsOverTheLevel) {
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
    engine::Log::SetQuiet(true);
    const std::vector<Screen> screens{
        {"level-complete.png",
         [](app::App& game) {
             // Wins by really playing. The cap of 20 rounds means that a level which cannot be won
             // this way ends in a failed wait below instead of an endless loop.
             for (int taps = 0; !GameFlags::isWin && taps < 20; ++taps) {
                 for (MatchObject* m : play_test::PlayHarness::TappableObjects())
                     if (IsGoalType(m->type)) {
                         // Taps are given in screen coordinates, so the object's world position
                         // goes through the main camera first.
                         engine::Vector3 s =
                             engine::Camera::Main()->WorldToScreenPoint(m->GetTransform().GetPosition());
                         engine::Input::QueueTap({s.x, s.y});
                         // One tap a round: the tappable objects and the goal counts are read
                         // afresh after the next 25 frames.
                         break;
                     }
                 game.RunFrames(25);
             }
             // The win flag can be set before the panel is up, so the row also waits for its
             // continue button.
             return RunUntil(
                 game, [] { return FindButton("btnContinue") != nullptr; }, 400);
         },
         {"btnContinue"},
         true},
        {"level-failed.png",
         [](app::App&) {
             // Asks for the panel directly, so the level need not be lost first. The 90 frames
             // after open give it time to appear.
             UIGameManager::instance->ShowEndGame(EndGameType::Failed);
             return true;
         },
         {"btnTryAgain", "BtnClose"}},
        {"out-of-space.png",
         [](app::App&) {
             GameFlags::isPauseGame = true;
             UIGameManager::instance->ShowEndGame(EndGameType::OutSpace);
             return true;
         },
         {"btnFree", "btnWatch", "BtnClose"}},
        {"time-up.png",
         [](app::App& game) {
             // Nothing here asks for the panel: with currentSecond at 2 the running level has to
             // bring it up by itself within the limit.
             UIGameManager::instance->currentSecond = 2;
             return RunUntil(
                 game, [] { return static_cast<bool>(PanelTimeUp::instance); }, 300);
         },
         {"btnFree", "btnWatch", "BtnClose"}},
        {"pause.png",
         [](app::App& game) {
             engine::Button* pause = FindButton("btnPause");
             if (!pause) return false;
             // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre.
             const auto c = pause->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
             engine::Input::QueueTap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
             return RunUntil(
                 game, [] { return static_cast<bool>(PanelPauseGame::instance); }, 120);
         },
         {"MusicSwitch", "SoundSwitch", "NotificationSwitch", "btnResume", "btnQuit"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.file);
        app::AppOptions o;
        // A fixed step and seed make the rows repeatable and turn frame counts into time: 90
        // frames are 1.5 s.
        o.fixedDt = 1.0 / 60.0;
        o.seed = 3;
        // Declared before the app, so it is destroyed after it and the directory outlasts
        // everything the app does with it.
        const engine::TempDir data("zorv-panels-render");
        o.dataDir = data.Path().string();
        o.level = 1;
        o.scene = "GamePlay";
        app::App game(o);
        ASSERT_NE(game.GetRenderer(), nullptr);
        TutorialData::IsFinishTutLevel1 = true;  // the panels over a level the player has learned
        // Drops input left queued by the previous row's app.
        engine::Input::Reset();
        // Entered as the app enters a scene, with the long-lived services and the UI's event system.
        game.EnterFirstScene();
        // The instance is tested first because the manager need not exist during the first frames.
        ASSERT_TRUE(RunUntil(
            game, [] { return GameManager::instance && GameManager::instance->IsPlayStarted(); }, 600));
        game.RunFrames(200);
        ASSERT_TRUE(screen.open(game));
        game.RunFrames(90);  // the pop-in and the stars' entrance
        // No check reads this file; the pixels tested below come from CaptureFrame.
        ASSERT_TRUE(game.GetRenderer()->SaveScreenshot(data.ScreenshotPath(screen.file)));
        // No frame runs between this capture and the checks, so the rectangles read below still
        // match the pixels.
        std::optional<engine::Image> frame = game.GetRenderer()->CaptureFrame();
        ASSERT_TRUE(frame);
        for (const char* name : screen.buttons) {
            engine::Button* b = FindButton(name);
            ASSERT_NE(b, nullptr) << name;
            const engine::Rect r = ScreenRect(*b);
            EXPECT_GT(r.width, 20) << name;
            EXPECT_GT(r.x, 0) << name << " starts off screen";
            // A right edge at 540, or a fraction beyond it, still passes.
            EXPECT_LT(r.XMax(), 541) << name << " ends off screen";
        }
        // The body: cream around its middle, away from its buttons.
        engine::RectTransform* body = nullptr;
        for (engine::RectTransform* rt :
             engine::SceneManager::Current()->FindObjectsOfType<engine::RectTransform>())
            if (rt->GetGameObject().GetName() == "Main" && rt->GetGameObject().IsActiveInHierarchy())
                body = rt;
        ASSERT_NE(body, nullptr);
        const engine::Rect b = engine::RectTransformUtility::GetScreenRect(*body, nullptr);
        // The patch spans 5 to 15% of the width and 45 to 55% of the height. On a body of 400 by
        // 600 it is 40 by 60 pixels, starting 20 in from the left edge. Half of it may be
        // something other than cream.
        EXPECT_GT(
            Share(*frame, {b.x + b.width * 0.05f, b.y + b.height * 0.45f, b.width * 0.1f, b.height * 0.1f},
                  IsCream),
            0.5f)
            << "no panel body";
        if (screen.threeStars) {
            auto panels = engine::SceneManager::Current()->FindObjectsOfType<PanelLevelComplete>();
            ASSERT_EQ(panels.size(), 1u);
            for (const auto& star : panels.front()->stars) {
                ASSERT_TRUE(star && star->imgStar);
                const engine::Rect s = ScreenRect(*star->imgStar);
                // Only the middle, from 35 to 65% each way, is read, because a star leaves the
                // corners of its rectangle uncovered. For a star 100 pixels square that is a patch
                // of 30 by 30.
                EXPECT_GT(
                    Share(*frame,
                          {s.x + s.width * 0.35f, s.y + s.height * 0.35f, s.width * 0.3f, s.height * 0.3f},
                          IsStarYellow),
                    0.5f)
                    << "a star is not lit";
            }
        }
    }
    engine::Log::SetQuiet(false);
}
