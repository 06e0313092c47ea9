// The crown challenge's widget, introduction and road map and the level race's start popup and panel drawn
// under a private Xvfb: each picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where its
// parts must show.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/App.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/ChestRewardController.h"
#include "game/events/CrownChallengeIntroduceManager.h"
#include "game/events/CrownRoadMapManager.h"
#include "game/events/CrownRoadMapNode.h"
#include "game/events/LevelRaceManager.h"
#include "game/events/LevelRacePlayerItemView.h"
#include "game/events/LevelRacePopUpUnlock.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// The AddressSanitizer runtime looks this function up by its plain C name at startup, hence the
// extern "C". It holds for the whole binary, so a second definition in another test file would
// clash at link time. Without the sanitizer nothing calls it.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using Pixel = engine::Image::Pixel;
using screen_share::ScreenRect;

// Share of the rectangle's pixels that differ clearly from the home screen's cream backdrop.
float DrawnShare(const engine::Image& image, const engine::Rect& r) {
    // Adds up the distances of the three channels from the backdrop. Pure white is 3 + 18 + 36 =
    // 57 away and still counts as backdrop, while a mid grey of 128 is 324 away and counts as
    // drawn.
    return screen_share::ShareOf(image, r, [](const Pixel& p) {
        return std::abs(p.r - 252) + std::abs(p.g - 237) + std::abs(p.b - 219) > 60;
    });
}

// These tests run the whole app and reach into it through its singletons, letting frames pass
// after each request so that loading and animation can finish. Object state is checked directly
// and pixels only inside the screen rectangles of the parts in question.
class EventsRender : public WindowedAppTest {
  protected:
    EventsRender() : WindowedAppTest("zorv-events-render") {}
    void SetUp() override {
        app::AppOptions o;
        o.scene = "Menu";
        Open(o);
        // Without a window there is no game to drive, so nothing below may run.
        if (!Opened()) return;
        story_intros::MarkAllSeen();
        // The level and the seen intros are set before the first scene is entered, so that home is
        // built with them: no story covers the picture and the crown challenge is unlocked.
        Configs::LevelIndex = 12;
        game->EnterFirstScene();
        game->RunFrames(90);
        // The tests dereference both singletons straight away, so a home without them has to stop
        // here.
        ASSERT_TRUE(MenuCrownChallenge::instance);
        ASSERT_TRUE(LevelRaceManager::instance);
    }
    // Saves the picture and hands back the same pixels, so what is checked is what can be looked
    // at afterwards.
    engine::Image Shot(const std::string& name) {
        return screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath(name));
    }
};

TEST_F(EventsRender, TheCrownWidgetItsIntroductionAndItsRoadMap) {
    MenuCrownChallenge& crown = *MenuCrownChallenge::instance;
    const engine::Image home = Shot("home-crown-challenge.png");
    EXPECT_GT(DrawnShare(home, ScreenRect(*crown.activeChallenge)), 0.8f) << "the running card";
    EXPECT_FALSE(crown.lockChallenge->GetGameObject().IsActiveSelf());
    // Entered directly, home still lays out its texts from the player's language.
    for (auto* text : engine::SceneManager::Current()->FindObjectsOfType<engine::Text>())
        EXPECT_EQ(text->GetText().find("table null"), std::string::npos) << text->GetGameObject().GetName();

    UiManager& ui = *UiManager::instance;
    // Forget() lets the load run on by itself; the frames that follow are what carry it to its
    // end.
    ui.LoadCrownChallengeIntroduce().Forget();
    game->RunFrames(60);
    auto* intro = engine::FindObjectOfType<CrownChallengeIntroduceManager>();
    ASSERT_NE(intro, nullptr);
    const engine::Image introShot = Shot("crown-introduction.png");
    for (engine::UiImage* image : intro->GetGameObject().GetComponentsInChildren<engine::UiImage>())
        if (image->GetGameObject().GetName() == "ActiveCrown") {
            EXPECT_GT(DrawnShare(introShot, ScreenRect(*image)), 0.3f) << "the session's crown";
        }
    // The introduction is closed before the road map opens, so that it does not stand in the next
    // picture.
    ui.ResleaseCrownChallengeIntroduce().Forget();

    // Progress is set before the map loads, because the map scrolls and marks its steps from it.
    // With 2 as the current step, 0 and 1 carry a tick, 2 carries the effect and later ones
    // neither.
    Configs::CurrentRoadMapLevel = 2;
    Configs::TotalCrownsCollected = 7;
    ui.LoadCrownChallengeRoadMap().Forget();
    game->RunFrames(60);
    ASSERT_TRUE(CrownRoadMapManager::instance);
    engine::RecyclingListView& list = *CrownRoadMapManager::instance->list;
    // The list keeps views only for rows in sight and reuses them, so nodes are looked up by the
    // visible indices alone. The size check comes before front(), which needs at least one entry.
    const std::vector<int> shown = list.GetVisibleIndices();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_LE(shown.front(), 1) << "scrolled towards the step before the current one";
    EXPECT_NE(std::find(shown.begin(), shown.end(), 2), shown.end()) << "the current step in view";
    const engine::Image map = Shot("crown-road-map.png");
    for (int index : shown) {
        auto* node = list.FindView(index)->GetComponent<CrownRoadMapNode>();
        EXPECT_EQ(node->iconTick->IsActiveSelf(), index < 2) << index;
        EXPECT_EQ(node->vfxCurrent->IsActiveSelf(), index == 2) << index;
        if (index == 2) {
            EXPECT_GT(DrawnShare(map, ScreenRect(*node)), 0.8f);
        }
    }
}

TEST_F(EventsRender, TheRaceStartPopupAndThePanelWithFourOpponents) {
    UiManager::instance->LoadLevelRacePopUpUnlock().Forget();
    game->RunFrames(60);
    auto* popup = engine::FindObjectOfType<LevelRacePopUpUnlock>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->btnStart->IsActiveSelf()) << "the first race is free";
    Shot("level-race-start.png");
    popup->StartLevelRaceFreeClick();
    game->RunFrames(30);

    LevelRaceManager& race = *LevelRaceManager::instance;
    Configs::PlayerLevelRaceCount = 4;
    // Indexed by id, with an unused entry for the player. At 300 seconds the opponents have 6, 2,
    // 3 and 0 levels, so the player's 4 come second, after the 6.
    const char* paces[] = {"", ",30,60,90,120,150,200,99999", ",100,200,99999", ",100,200,250,99999",
                           ",99999"};
    for (LevelRacePlayer& p : race.levelRacePlayers)
        if (!p.IsPlayer) p.processLevelPath = paces[p.id];
    // Show() must find the edited paces in the saved race, so they are stored before the clock
    // moves and the panel opens.
    race.SaveLevelRaceData();
    // The cast to a reference throws if the app runs on another clock, which ends the test rather
    // than letting it wait for real time.
    dynamic_cast<engine::ManualClock&>(game->Loop().GetClock()).AdvanceWall(300);
    race.Show();
    // The long run of frames lets the cars drive to their places; measured earlier, their
    // positions would still be changing.
    game->RunFrames(150);
    const engine::Image panel = Shot("level-race-panel.png");
    ASSERT_EQ(race.levelRacePlayerItemViews.size(), 5u);
    // Starts far to the right so that the first row passes. From there no car may stand further
    // right than the one above it, though two may be level.
    float lastX = 1e9f;
    for (auto& ref : race.levelRacePlayerItemViews) {
        LevelRacePlayerItemView& row = *ref;
        EXPECT_GT(DrawnShare(panel, ScreenRect(row)), 0.8f);
        const float x = row.carTF->GetAnchoredPosition().x;
        EXPECT_LE(x, lastX) << "cars stand in the order of the places";
        lastX = x;
    }
    EXPECT_TRUE(race.levelRacePlayers[1].IsPlayer) << "the player's 4 levels take second place";
    // The home page's wooden chest stands behind the panel's card: where it is, the card's violet shows.
    for (auto* chest : engine::SceneManager::Current()->FindObjectsOfType<ChestRewardController>()) {
        if (chest->skin != "default") continue;
        // Violet means blue clearly above both red and green. The cream backdrop fails at once, as
        // blue is its weakest channel, and so does brown wood, so a chest drawn over the card
        // would pull the share down.
        EXPECT_GT(screen_share::ShareOf(panel, ScreenRect(*chest->iconContainer),
                                        [](const Pixel& p) { return p.b > p.r + 30 && p.b > p.g + 40; }),
                  0.6f);
    }
}

}  // namespace
