// The debug panel's commands change saved progress through the preference store as they say, and the
// floating button opens the panel on a tap but not at the end of a drag.
#include "game/debug/DebugTool.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/ui/SpriteAssets.h"
#include "game/debug/DebugPanel.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/level_screens/BoostManager.h"
#include "tests/game/foundation/FoundationUiFixture.h"

namespace {

using engine::GameObject;

class DebugToolTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::SpriteAssets::RegisterLoaders();
        Start();
        scenes.RegisterScene("Menu", [](engine::Scene&) {});
        scenes.RegisterScene("GamePlay", [](engine::Scene&) {});
        MakeEventSystem();
        tool = DebugPanel::Build();
        Step();
    }
    // The quit hook is static and outlives the test, while the reset test's lambda captures a
    // local by reference. Clearing it keeps a later test from calling into a dead stack frame.
    void TearDown() override { DebugTool::quit = nullptr; }
    bool PanelOpen() const { return tool->debugPanel->IsActiveSelf(); }
    std::string Log() const { return tool->txtLog->GetText(); }
    // Steps frames until the task is done but does not look at its outcome. A test that cares
    // calls Result() afterwards, which rethrows what the command threw.
    template <typename T>
    void Finish(engine::Task<T>& task) {
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    }
    engine::Ref<DebugTool> tool;
};

TEST_F(DebugToolTest, SetLevelStoresTheIndexAndReloadsHome) {
    // The field takes the 1-based level a player sees, the store keeps a 0-based index: "12" is
    // saved as 11.
    tool->inputFieldLevel->SetText("12");
    tool->debugPanel->SetActive(true);
    auto task = tool->SetLevel();
    Finish(task);
    task.Result();
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 11);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "Menu");
    EXPECT_FALSE(PanelOpen());
    RestartPrefs();
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 11) << "saved, not just held";
}

TEST_F(DebugToolTest, SetLevelRefusesEmptyOutOfRangeAndNonNumbers) {
    Configs::LevelIndex = 4;
    struct Case {
        const char* input;
        const char* log;  // null: the command fails
    };
    // "0" and "203" lie just outside the accepted range or beyond it, while "7x" starts with a
    // digit and must still fail as a whole instead of being read as 7.
    for (Case c : {Case{"", "Input field is empty"}, Case{"0", "Invalid level"}, Case{"203", "Invalid level"},
                   Case{"7x", nullptr}}) {
        SCOPED_TRACE(c.input);
        tool->inputFieldLevel->SetText(c.input);
        auto task = tool->SetLevel();
        Finish(task);
        if (c.log) {
            EXPECT_EQ(Log(), c.log);
        } else {
            EXPECT_THROW(task.Result(), std::invalid_argument);
        }
        // A refused command leaves both the saved index and the active scene as they were, whether
        // it logged a message or threw.
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 4);
        EXPECT_EQ(scenes.GetActiveScene().GetName(), "Test");
    }
}

TEST_F(DebugToolTest, AWinWithCrownsAddsThemSetsTheFlagsAndReplacesTheStarChest) {
    // Both counters start from a value other than zero so that adding and replacing give different
    // results: crowns go from 5 to 5 + 3 = 8, the star chest from 9 to 2, not 11.
    Configs::CurrentCrownCollected = 5;
    Configs::StarChess = 9;
    tool->inputFieldCrown->SetText("3");
    tool->inputFieldStars->SetText("2");
    auto task = tool->NextLevelAndAdd3Crowns();
    Finish(task);
    task.Result();
    EXPECT_EQ(static_cast<int>(Configs::CurrentCrownCollected), 8);
    EXPECT_TRUE(Configs::IsNextLevel);
    EXPECT_TRUE(Configs::UpdateLevelChess);
    EXPECT_EQ(static_cast<int>(Configs::StarChess), 2);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "Menu");

    // With the crown field empty the command still runs to its end, but the count stays at 8.
    tool->inputFieldCrown->SetText("");
    auto nothing = tool->NextLevelAndAdd3Crowns();
    Finish(nothing);
    EXPECT_EQ(static_cast<int>(Configs::CurrentCrownCollected), 8);
}

TEST_F(DebugToolTest, BoosterCommandsAddOnlyTheThreeTheyName) {
    tool->Add100Bost(0);
    EXPECT_FALSE(engine::Prefs::HasKey("BOOST_COUNT_Magnet")) << "no booster manager: nothing";
    GameObject::Create("BoostManager").AddComponent<BoostManager>();
    Step();
    tool->Add100Bost(0);
    const BoostInfo* magnet = BoostManager::Instance()->GetBoost(BoostType::Magnet);
    ASSERT_NE(magnet, nullptr);
    // Nothing was stored for this booster before, so the hundred is added to its default number,
    // not to zero.
    EXPECT_EQ(engine::Prefs::GetInt("BOOST_COUNT_Magnet"), magnet->default_number + 100);
    EXPECT_EQ(Log(), "Add 100 Magnet success");
    // Two calls in a row must add up: the second starts from the count the first one stored,
    // giving the default plus 200.
    tool->Add100Bost(3);
    tool->Add100Bost(3);
    EXPECT_EQ(engine::Prefs::GetInt("BOOST_COUNT_Fan"),
              BoostManager::Instance()->GetBoost(BoostType::Fan)->default_number + 200);
    // Index 2 is a real booster that the command does not serve, so it is logged by name; 9
    // matches no booster and is logged as the bare number. Neither writes a count.
    tool->Add100Bost(2);
    EXPECT_FALSE(engine::Prefs::HasKey("BOOST_COUNT_Freeze"));
    EXPECT_EQ(Log(), "Add 100 Freeze not supported");
    tool->Add100Bost(9);
    EXPECT_EQ(Log(), "Add 100 9 not supported");
}

TEST_F(DebugToolTest, CoinsAndLivesGoThroughTheirServicesWhenTheyExist) {
    const int coins = Configs::Coin;
    tool->Add100KCoin();
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins) << "no header: nothing";
    GameObject::Create("Header").AddComponent<HeaderUIManager>();
    auto& lives = GameObject::Create("LifeManager").AddComponent<LifeManager>();
    Step();
    tool->Add100KCoin();
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins + 100000);
    EXPECT_EQ(Log(), "Add 100k coin success");
    // One life is taken and then given back, so the test needs no knowledge of the starting
    // number; the last check shows that the stored value follows the one in memory.
    const int before = lives.currentEnergy;
    tool->Minus1Live();
    EXPECT_EQ(lives.currentEnergy, before - 1);
    tool->Add1Live();
    EXPECT_EQ(lives.currentEnergy, before);
    EXPECT_EQ(Log(), "Add 1 live success");
    EXPECT_EQ(engine::Prefs::GetInt(LifeManager::CURRENT_ENERGY), before);
}

TEST_F(DebugToolTest, ResetDeletesEverySavedKeyAndQuits) {
    Configs::LevelIndex = 30;
    engine::Prefs::SetInt("BOOST_COUNT_Undo", 7);
    bool quit = false;
    // The hook stands in for ending the process, so the test lives on to look at the store after
    // the reset.
    DebugTool::quit = [&] { quit = true; };
    tool->ResetDataAndQuit();
    EXPECT_TRUE(quit);
    EXPECT_FALSE(engine::Prefs::HasKey("LevelIndex"));
    EXPECT_FALSE(engine::Prefs::HasKey("BOOST_COUNT_Undo"));
}

TEST_F(DebugToolTest, ATapOnTheFloatingButtonOpensThePanelAndADragDoesNot) {
    const engine::Vector2 button = ToScreen({-400, 620});
    PointerDown(button);
    // The pointer leaves by 60 units each way and comes back, so press and release share one
    // point. Only the movement in between tells this drag from the tap below.
    engine::Input::QueuePointerMove(button + engine::Vector2{60, -60});
    Step();
    engine::Input::QueuePointerMove(button);
    Step();
    PointerUp(button);
    EXPECT_FALSE(PanelOpen()) << "a drag that ends over the button";
    Tap(button);
    EXPECT_TRUE(PanelOpen());
    Step(120);
    EXPECT_EQ(tool->fpsText->GetText(), "FPS: 60") << "the smoothed readout settles on the frame rate";
}

}  // namespace
