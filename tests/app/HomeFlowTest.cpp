// The home screen's start sequence and after-win flow in the real app booted headless: the loop from the
// loading screen into a level and back home, and the flags a won level leaves, consumed once each, also
// when the app stops in the middle of the flow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/home/MenuController.h"
#include "game/home/RoadMapController.h"
#include "game/home/RoadMapNodeDisplay.h"

namespace {

using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

constexpr const char* kLevelChestKey = "ChessProcessCountLevelChest";
constexpr const char* kStarChestKey = "ChessProcessCountStarChest";

// What a won level leaves for the home flow.
void LeaveWonLevel(int stars) {
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    Configs::StarChess = stars;
}

std::string PlayLabel() {
    RoadMapController* road = RoadMapController::Instance();
    engine::Button* play = road ? road->PlayButton() : nullptr;
    if (!play) return {};
    auto* label = play->GetGameObject().GetComponentInChildren<engine::Text>();
    return label ? label->GetText() : std::string();
}

class HomeFlowTest : public ::testing::Test {
  protected:
    HomeFlowTest() : dataDir(FreshDir("home-flow")) {}
    ~HomeFlowTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(HomeFlowTest, LoadingThenHomeThenLevelThenBackHomeShowsTheRoadMapAdvancedOnce) {
    StartupHarness h(dataDir);
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 600)) << "at " << h.ActiveScene();
    ASSERT_TRUE(h.StepUntil(PlayAccepted, 120));
    EXPECT_EQ(PlayLabel(), "Level 1");
    EXPECT_FALSE(Configs::IsNextLevel);

    // Level 1 opens through the road map's Play node.
    h.TapUi(*RoadMapController::Instance()->PlayButton());
    ASSERT_TRUE(
        h.StepUntil([] { return GameManager::instance && GameManager::instance->IsPlayStarted(); }, 400));
    EXPECT_EQ(h.ActiveScene(), "GamePlay");

    // The second level is won: the level screen leaves its flags and goes home.
    Configs::LevelIndex = 1;
    LeaveWonLevel(3);
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "Menu" && MenuController::Instance(); }, 400));
    EXPECT_FALSE(MenuController::Instance()->CanPlayGame) << "Play waits for the advance";
    // Level 2 earns the cottage's key: its closing line is read on the way.
    ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 900));

    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
    EXPECT_FALSE(Configs::IsNextLevel);
    EXPECT_FALSE(Configs::UpdateLevelChess);
    EXPECT_EQ(static_cast<int>(Configs::StarChess), 0);
    EXPECT_EQ(engine::Prefs::GetInt(kLevelChestKey), 1);
    EXPECT_EQ(engine::Prefs::GetInt(kStarChestKey), 3);
    EXPECT_EQ(PlayLabel(), "Level 3") << "the Play node moved on to the next level";
    RoadMapController& road = *RoadMapController::Instance();
    EXPECT_EQ(road.roadMapNodeDisplay[3]->GetLook(), NodeLook::Finished);

    // Back home with nothing won: nothing moves again.
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "Menu" && !PlayAccepted(); }, 60));
    ASSERT_TRUE(h.StepUntil(PlayAccepted, 600));
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
    EXPECT_EQ(engine::Prefs::GetInt(kLevelChestKey), 1);
    EXPECT_EQ(engine::Prefs::GetInt(kStarChestKey), 3);
    EXPECT_EQ(PlayLabel(), "Level 3");
}

// A stop at any frame of the after-win flow: the next start finishes what is pending, and the level, the
// chests and the coins each move on exactly once.
TEST_F(HomeFlowTest, AppStoppedAnywhereInTheAfterWinFlowAdvancesTheLevelExactlyOnce) {
    for (int stopAfter : {0, 2, 5, 9, 14, 20, 27, 35, 44, 54, 65, 80}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " frames of the flow");
        const std::filesystem::path dir = FreshDir("home-stop");
        int coins = 0;
        {
            StartupHarness first(dir);
            Configs::LevelIndex = 9;  // level 10 pays 100 coins
            // The crown challenge's unlock at the next level waits for the player's taps; seen already.
            engine::Prefs::SetInt("ShowTutCrown", 1);
            LeaveWonLevel(2);
            coins = Configs::Coin;
            first.Enter();
            ASSERT_TRUE(first.StepUntil([&] { return first.AtMenu(); }, 600));
            first.Step(stopAfter);
        }
        StartupHarness second(dir);
        second.Enter();
        ASSERT_TRUE(second.StepUntil([&] { return second.AtMenu(); }, 600));
        ASSERT_TRUE(second.StepUntilPastAnnouncements(PlayAccepted, 600));
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 10);
        EXPECT_FALSE(Configs::IsNextLevel);
        EXPECT_EQ(engine::Prefs::GetInt(kLevelChestKey), 1);
        EXPECT_EQ(engine::Prefs::GetInt(kStarChestKey), 2);
        EXPECT_EQ(static_cast<int>(Configs::Coin), coins + 100);
        second.game.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
