// The first tutorial through the real app: on a fresh data folder the home screen darkens, the road map's
// Play button alone stands above it with a pointing hand, a tap anywhere else does nothing, and Play ends
// the tutorial and opens the first level. A restart in its middle shows it once more, whole; a player past
// the first level never sees it.
#include <gtest/gtest.h>

#include "StartupHarness.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/popups/LivesPocketPanel.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/home/MenuController.h"
#include "game/story/TutorialStartNewGame.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

engine::GameObject* FindActive(const std::string& name) {
    for (engine::RectTransform* r :
         engine::SceneManager::Current()->FindObjectsOfType<engine::RectTransform>())
        if (r->GetGameObject().GetName() == name) return &r->GetGameObject();
    return nullptr;
}

engine::Button& PlayButton() {
    engine::GameObject* play = TutorialStartNewGame::btnPlay();
    EXPECT_NE(play, nullptr);
    return *play->GetComponent<engine::Button>();
}

class StartTutorialTest : public ::testing::Test {
  protected:
    StartTutorialTest() : dataDir(FreshDir("start-tutorial")) {}
    ~StartTutorialTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        Configs::LevelIndex = 0;
    }

    // Home, with the tutorial up and its darkening faded in.
    void UntilTutorialShows(StartupHarness& h) {
        h.Enter();
        ASSERT_TRUE(h.StepUntil(
            [] {
                TutorialStartNewGame* t = TutorialStartNewGame::instance.Get();
                return t && t->bg && t->bg->GetGameObject().IsActiveSelf() && t->bg->GetAlpha() >= 1;
            },
            900));
    }

    std::filesystem::path dataDir;
};

TEST_F(StartTutorialTest, DarkensHomeLiftsOnlyPlayAndEndsWithPlay) {
    StartupHarness h(dataDir);
    UntilTutorialShows(h);
    TutorialStartNewGame& tutorial = *TutorialStartNewGame::instance;
    EXPECT_TRUE(tutorial.hand->GetGameObject().IsActiveInHierarchy());
    ASSERT_EQ(engine::SceneManager::Current()->FindObjectsOfType<TutorialStartNewGame>().size(), 1u);

    // Play alone is lifted to the layer above the darkening.
    engine::Button& play = PlayButton();
    CanvasModify* lift = play.GetGameObject().GetComponent<CanvasModify>();
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(lift->canvas);
    EXPECT_EQ(lift->canvas->GetSortingLayerName(), "Vfx");
    int lifted = 0;
    for (const CanvasModify* m : engine::SceneManager::Current()->FindObjectsOfType<CanvasModify>())
        if (m->canvas && m->canvas->GetSortingLayerName() == "Vfx") ++lifted;
    EXPECT_EQ(lifted, 1) << "Play alone";

    // The lives under the darkening do not open their popup.
    ASSERT_TRUE(h.StepUntil([] { return MenuController::Instance()->CanPlayGame; }, 300));
    engine::GameObject* lives = FindActive("LifePack");
    ASSERT_NE(lives, nullptr);
    h.TapUi(*lives->GetComponent<engine::RectTransform>());
    h.Step(30);
    EXPECT_EQ(LivesPocketPanel::Instance(), nullptr);
    EXPECT_TRUE(TutorialStartNewGame::instance);

    h.TapUi(play);
    EXPECT_FALSE(lift->canvas) << "the lift comes off with the tap";
    EXPECT_TRUE(h.StepUntil([] { return !TutorialStartNewGame::instance; }, 40))
        << "released once its 0.3 s fade is over";
    EXPECT_TRUE(
        h.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 600));
    EXPECT_EQ(h.ActiveScene(), "GamePlay");
}

TEST_F(StartTutorialTest, RestartInItsMiddleShowsItOnceMoreAndPlayStillStartsTheFirstLevel) {
    {
        StartupHarness h(dataDir);
        UntilTutorialShows(h);
    }
    StartupHarness h(dataDir);
    UntilTutorialShows(h);
    EXPECT_EQ(engine::SceneManager::Current()->FindObjectsOfType<TutorialStartNewGame>().size(), 1u);
    EXPECT_EQ(Configs::LevelIndex, 0);
    ASSERT_TRUE(h.StepUntil([] { return MenuController::Instance()->CanPlayGame; }, 300));
    h.TapUi(PlayButton());
    EXPECT_TRUE(
        h.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 600));
    EXPECT_FALSE(TutorialStartNewGame::instance);
}

TEST_F(StartTutorialTest, HomePastTheFirstLevelHasNoStartTutorial) {
    StartupHarness h(dataDir);
    UntilTutorialShows(h);
    Configs::LevelIndex = 3;
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    ASSERT_TRUE(h.StepUntil(
        [&] {
            return h.ActiveScene() == "Menu" && MenuController::Instance() &&
                   MenuController::Instance()->CanPlayGame;
        },
        900));
    h.Step(60);
    EXPECT_FALSE(TutorialStartNewGame::instance);
    EXPECT_EQ(PlayButton().GetGameObject().GetComponent<CanvasModify>(), nullptr);
}

}  // namespace
