// The pre-level popup drawn under a private Xvfb over the home screen: its cream body, the goals and both
// booster tiles with their icons, and Play, all on screen.
#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/events/BoosterUnlockCanvas.h"
#include "game/foundation/Configs.h"
#include "game/home/MenuController.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "tests/support/WindowedAppTest.h"

namespace {

using Pixel = engine::Image::Pixel;

// The object of c must have a RectTransform, as the lookup is dereferenced unchecked.
engine::Rect ScreenRect(const engine::Component& c) {
    return engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
}

// Runs at most limit frames and checks done before each one and after the last. The condition may
// also store what it found, as the unlock test does with its popup.
bool RunUntil(app::App& game, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        game.RunFrames(1);
    }
    return done();
}

// The share of the rectangle's pixels that are far from the panel's cream: an icon drawn there.
float InkShare(const engine::Image& image, const engine::Rect& r) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            const Pixel p = image.AtScreen(x, y);
            // Low red or low blue is enough, and green is not consulted. A saturated yellow (250,
            // 210, 60) counts through its blue, while a cream (255, 240, 200) does not count.
            hit += (p.r < 200 || p.b < 110) ? 1 : 0;
            ++all;
        }
    // With no pixels the share is 0, which fails every minimum asked for below.
    return all ? static_cast<float>(hit) / all : 0;
}

// All four comparisons are strict, so a rectangle touching x = 0 or y = 0 fails, while a right
// edge of 540 or a bottom edge of 960 passes. The expectations are not fatal, so each side that is
// out gets reported.
void Inside(const engine::Rect& r, const char* what) {
    EXPECT_GT(r.x, 0) << what;
    EXPECT_GT(r.y, 0) << what;
    EXPECT_LT(r.XMax(), 541) << what;
    EXPECT_LT(r.YMax(), 961) << what;
}

}  // namespace

// Both tests open the app here and then enter the scene themselves, which leaves room to set
// global flags between the two steps.
class PreLevelRender : public WindowedAppTest {
  protected:
    PreLevelRender() : WindowedAppTest("zorv-prelevel-render") {}
    // The game opened on home at that 1-based level.
    void OpenHomeAt(int level) {
        app::AppOptions o;
        o.seed = 3;
        o.level = level;
        o.scene = "Menu";
        Open(o);
    }
};

TEST_F(PreLevelRender, PopupShowsItsGoalsBothBoosterTilesAndPlayOnScreen) {
    OpenHomeAt(13);  // both level-start boosters unlocked
    // When the app did not open, the test ends here without adding a failure of its own.
    if (!Opened()) return;
    game->EnterFirstScene();
    // The popup is asked for only once the menu reports that play is allowed; the controller's
    // existence is tested first because it may not be there in the early frames.
    ASSERT_TRUE(RunUntil(
        *game, [] { return MenuController::Instance() && MenuController::Instance()->CanPlayGame; }, 900));
    MenuController::Instance()->PlayGame();
    // Gives the popup time to come up before its rectangles are measured and the frame is
    // captured.
    game->RunFrames(60);
    LevelInfoCanvas* popup = LevelInfoCanvas::Instance.Get();
    ASSERT_TRUE(popup && popup->GetGameObject().IsActiveInHierarchy());
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("pre-level.png")));
    std::optional<engine::Image> frame = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(frame);

    Inside(ScreenRect(*popup->btnPlay), "Play");
    for (int i = 0; i < 2; ++i) {
        SelectYourBoosterItem* tile = popup->GetSelectYourBoosterItem(i);
        ASSERT_NE(tile, nullptr);
        const engine::Rect r = ScreenRect(*tile->imgIcon);
        Inside(r, "booster tile");
        // An icon need not fill its rectangle, so a tenth of the pixels being ink is enough; a
        // tile left plain cream would score near 0.
        EXPECT_GT(InkShare(*frame, r), 0.1f) << "tile " << i << " shows its icon";
    }
    const engine::Rect goals = ScreenRect(*popup->labelContainer);
    Inside(goals, "goals");
    // Half the tiles' minimum: the goals only have to mark 5% of their container.
    EXPECT_GT(InkShare(*frame, goals), 0.05f) << "the goal cards are drawn";
}

TEST_F(PreLevelRender, UnlockPopupShowsTheBoosterIconAndItsGetButton) {
    OpenHomeAt(10);
    if (!Opened()) return;
    // Level 10 was just won: the flow moves on to level 11, where the bomb unlocks.
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    // Entered only after both flags are set, so the home flow starts with them in place.
    game->EnterFirstScene();
    BoosterUnlockCanvas* popup = nullptr;
    ASSERT_TRUE(RunUntil(
        *game,
        [&] {
            // Searches again at each check and leaves the result in the captured pointer, so when
            // the wait succeeds popup is already the object examined below.
            auto all = engine::SceneManager::Current()->FindObjectsOfType<BoosterUnlockCanvas>();
            popup = all.empty() ? nullptr : all.front();
            return popup != nullptr;
        },
        900));
    // The popup was only just found, so it gets 60 frames to settle before it is measured.
    game->RunFrames(60);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("booster-unlock.png")));
    std::optional<engine::Image> frame = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(frame);
    const engine::Rect icon = ScreenRect(*popup->imgBoosterIcon);
    Inside(icon, "icon");
    EXPECT_GT(InkShare(*frame, icon), 0.1f) << "the booster's icon is drawn";
    Inside(ScreenRect(*popup->btnGet), "get");
    // These statics outlive the app, so they are cleared to keep the next test from starting in
    // the middle of a won level.
    Configs::IsNextLevel = false;
    Configs::UpdateLevelChess = false;
}
