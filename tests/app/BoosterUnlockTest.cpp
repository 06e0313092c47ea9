// The booster unlock announcement in the home flow of the real app booted headless: a win that brings the
// player to a booster's unlock level shows it once, holds Play until the get tap, and grants nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/events/BoosterUnlockCanvas.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostManager.h"

namespace {

using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

BoosterUnlockCanvas* ShownPopup() {
    for (BoosterUnlockCanvas* p : engine::SceneManager::Current()->FindObjectsOfType<BoosterUnlockCanvas>())
        if (p->GetGameObject().IsActiveInHierarchy()) return p;
    return nullptr;
}

// Level 4 is won: the home flow moves on to level 5, where undo unlocks.
void WinLevelFour() {
    Configs::LevelIndex = 3;
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    Configs::StarChess = 1;
}

class BoosterUnlockTest : public ::testing::Test {
  protected:
    BoosterUnlockTest() : dataDir(FreshDir("booster-unlock")) {}
    ~BoosterUnlockTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        Configs::LevelIndex = 0;
    }
    std::filesystem::path dataDir;
};

TEST_F(BoosterUnlockTest, ReachingTheUnlockLevelAnnouncesTheBoosterOnceAndGetHandsTheFlowBack) {
    StartupHarness h(dataDir);
    WinLevelFour();
    h.Enter();
    BoosterUnlockCanvas* popup = nullptr;
    ASSERT_TRUE(h.StepUntil([&] { return (popup = ShownPopup()) != nullptr; }, 900));
    h.Step(40);  // popped in
    EXPECT_EQ(Configs::LevelIndex, 4);
    EXPECT_EQ(popup->txtBoosterName->GetText(), "Undo") << "the table's own name";
    EXPECT_EQ(popup->txtBoosterAmount->GetText(), "x2");
    EXPECT_FALSE(popup->txtBoosterDescription->GetText().empty());
    EXPECT_FALSE(PlayAccepted()) << "the home flow waits for the announcement";

    // Two quick taps: one flight, one hand-back.
    engine::Button* get = FindVisibleButton("btnGet");
    ASSERT_NE(get, nullptr);
    h.TapUi(*get);
    h.TapUi(*get);
    ASSERT_TRUE(h.StepUntil(PlayAccepted, 300));
    EXPECT_TRUE(h.StepUntil([] { return ShownPopup() == nullptr; }, 60))
        << "the popup goes once it has landed";
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Undo), 2);
    EXPECT_FALSE(engine::Prefs::HasKey("BOOST_COUNT_Undo")) << "showing the popup grants nothing";
    EXPECT_TRUE(BoostManager::Instance()->GetBoost(BoostType::Undo)->is_active());

    // The same unlock level reached again: no second announcement.
    WinLevelFour();
    const engine::Ref<MenuController> first(MenuController::Instance());
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    ASSERT_TRUE(h.StepUntil([&] { return !first && MenuController::Instance(); }, 300));
    ASSERT_TRUE(h.StepUntil(
        [] {
            EXPECT_EQ(ShownPopup(), nullptr);
            return PlayAccepted();
        },
        600));
}

}  // namespace
