// The level chest and the star chest in the real app booted headless: a won level fills the level chest by
// one and the star chest by its stars; a full chest opens its reward popup, the claim's rewards land in the
// wallet and the booster store, the surplus carries over; and a claim killed at any moment is paid exactly
// once after the restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StartupHarness.h"
#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/events/ChessRewardManager.h"
#include "game/events/PendingRewardGrants.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

constexpr int kStartCoins = 100;
constexpr int kLevel10Coins = 100;
// Step 0 of the built-in tracks: the level chest needs 5 and pays 50 coins and an undo, the star chest
// needs 20 and pays 100 coins and a magnet.
constexpr int kLevelChestCoins = 50;
constexpr int kStarChestCoins = 100;

// Level 10 just won with 3 stars, the level chest one short of full and the star chest 19 of 20.
void LeaveWonLevelBeforeFullChests() {
    Configs::Coin = kStartCoins;
    Configs::LevelIndex = 9;
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    Configs::StarChess = 3;
    engine::Prefs::SetInt("ChessProcessCountLevelChest", 4);
    engine::Prefs::SetInt("ChessProcessCountStarChest", 19);
    // The crown challenge's unlock at the next level waits for the player's taps; seen already.
    engine::Prefs::SetInt("ShowTutCrown", 1);
    // The bomb, which unlocks at level 11, was announced before: only the chests hold up the flow.
    engine::Prefs::SetInt("is_activeAirplane", 1);
}

ChessRewardManager* ClaimablePopup() {
    ChessRewardManager* popup = engine::FindObjectOfType<ChessRewardManager>();
    return popup && popup->IsClaimable() ? popup : nullptr;
}

int DefaultBoosters(const char* name) {
    const BoostData table = BoostManager::BuiltInTable();
    for (const auto* list : {&table.boost, &table.mega_boost})
        for (const BoostInfo& b : *list)
            if (b.boost_name == name) return b.default_number;
    return 0;
}

// Boots, claims every chest reward popup the flow opens, and waits for Play. tapFd, when given, hears a
// byte right after the first claim tap.
bool ClaimThrough(StartupHarness& h, int tapFd = -1) {
    h.Enter();
    if (!h.StepUntil([&] { return h.AtMenu(); }, 600)) return false;
    bool told = tapFd < 0;
    for (int frame = 0; frame < 3000; ++frame) {
        if (PlayAccepted()) return true;
        if (ChessRewardManager* popup = ClaimablePopup()) {
            h.TapUi(*popup->btnClaim->GetComponent<engine::RectTransform>());
            if (!told && write(tapFd, "t", 1) != 1) return false;
            told = true;
        }
        h.Step();
    }
    return false;
}

class ChestRewardTest : public ::testing::Test {
  protected:
    ChestRewardTest() : dataDir(FreshDir("chests")) {}
    ~ChestRewardTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(ChestRewardTest, WonLevelsFillTheChestsByOneAndByTheStars) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 3;
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;
    Configs::StarChess = 2;
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 600));
    ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 600));
    EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountLevelChest"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountStarChest"), 2);
    EXPECT_EQ(engine::FindObjectOfType<ChessRewardManager>(), nullptr) << "neither chest is full";
}

TEST_F(ChestRewardTest, FullChestsOpenAndTheirClaimsLandInTheWalletAndBoostersWithTheSurplusCarriedOver) {
    StartupHarness h(dataDir);
    LeaveWonLevelBeforeFullChests();
    const int undo = DefaultBoosters("Undo"), magnet = DefaultBoosters("Magnet");
    ASSERT_TRUE(ClaimThrough(h));
    h.Step(240);  // the last flights land after Play is back
    EXPECT_EQ(static_cast<int>(Configs::Coin),
              kStartCoins + kLevel10Coins + kLevelChestCoins + kStarChestCoins);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Undo), undo + 1);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnet + 1);
    EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountLevelChest"), 0);
    EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountStarChest"), 2) << "22 of 20: two carry over";
    EXPECT_EQ(engine::Prefs::GetInt("RewardThresholdLevelChest"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("RewardThresholdStarChest"), 1);
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
    EXPECT_EQ(MenuController::Instance()->levelChest.maxProcessCount, 8) << "the next step shows";
}

// Children boot the game in their own process, claim, and are killed at a random moment of the 4 s after
// the first claim tap (the claims, their flights, the second chest); a second child restarts on the same
// data and claims whatever is still full, and the parent reads what was saved.
TEST_F(ChestRewardTest, AClaimKilledAtAnyMomentPaysEveryRewardExactlyOnceAfterTheRestart) {
    constexpr int kKills = 50;
    constexpr int kAtOnce = 5;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 4000);
    const int undo = DefaultBoosters("Undo"), magnet = DefaultBoosters("Magnet");
    auto child = [](const std::filesystem::path& dir, int tapFd, bool prepare) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        StartupHarness h(dir);
        if (prepare) LeaveWonLevelBeforeFullChests();
        const bool done = ClaimThrough(h, tapFd);
        if (done) h.Step(240);
        h.game.reset();
        _exit(done ? 0 : 1);
    };
    int killedMidGrant = 0;
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        std::vector<std::filesystem::path> dirs;
        std::vector<int> delays;
        for (int i = 0; i < kAtOnce; ++i) {
            dirs.push_back(FreshDir("chest-kill"));
            delays.push_back(killAfterMs(random));
        }
        const std::vector<char> tapped = zorv_child::KillEachAfterItsTap(
            dirs, [&](const std::filesystem::path& dir, int tapFd) { return child(dir, tapFd, true); },
            delays);
        std::vector<pid_t> pids(kAtOnce);
        for (char tap : tapped) ASSERT_TRUE(tap) << "the first claim was never reached";
        for (const auto& dir : dirs)
            if (engine::PreferenceStore(dir / "prefs.db").HasKey(PendingRewardGrants::kKey)) ++killedMidGrant;
        for (int i = 0; i < kAtOnce; ++i)
            pids[static_cast<std::size_t>(i)] = child(dirs[static_cast<std::size_t>(i)], -1, false);
        for (int i = 0; i < kAtOnce; ++i) {
            int status = 0;
            waitpid(pids[static_cast<std::size_t>(i)], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restart did not reach Play";
            engine::PreferenceStore store(dirs[static_cast<std::size_t>(i)] / "prefs.db");
            EXPECT_EQ(store.GetInt("RewardThresholdLevelChest"), 1);
            EXPECT_EQ(store.GetInt("RewardThresholdStarChest"), 1);
            EXPECT_EQ(store.GetInt("ChessProcessCountLevelChest"), 0);
            EXPECT_EQ(store.GetInt("ChessProcessCountStarChest"), 2);
            EXPECT_EQ(store.GetInt("save_coin_key"),
                      kStartCoins + kLevel10Coins + kLevelChestCoins + kStarChestCoins);
            EXPECT_EQ(store.GetInt("BOOST_COUNT_Undo", undo), undo + 1);
            EXPECT_EQ(store.GetInt("BOOST_COUNT_Magnet", magnet), magnet + 1);
            EXPECT_FALSE(store.HasKey(PendingRewardGrants::kKey)) << "nothing is left owed";
        }
        for (const auto& dir : dirs) std::filesystem::remove_all(dir);
    }
    // Where the kills fell depends on the machine's speed: told, not asserted.
    RecordProperty("killed_with_rewards_owed", killedMidGrant);
    std::printf("killed with rewards still owed %d times of %d\n", killedMidGrant, kKills);
}

}  // namespace
