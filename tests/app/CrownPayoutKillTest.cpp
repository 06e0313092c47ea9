// The real executable killed (SIGKILL) at random moments of a crown payout: a won level's crowns reach two
// steps of the crown track; after each restart both steps are paid once, the carry-over stays in the total
// and no step is skipped or paid twice, or (stopped between the level's advance and the crowns' flight) the
// crowns wait whole for the next win.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/foundation/LocalDataManager.h"
#include "tests/support/QuickServices.h"

namespace {

namespace fs = std::filesystem;
using zorv_child::StartAndKill;
using zorv_child::StartZorv;

// Level 16 (no level reward, no gift) was just won with crowns for the first session's first two steps
// and three more.
void PrepareCrownWin(const fs::path& dir, int crowns) {
    quick_services::Write(dir);
    engine::PreferenceStore store(dir / "prefs.db");
    store.SetInt("LevelIndex", 15);
    store.SetInt("IsNextLevel", 1);
    store.SetInt("ShowTutCrown", 1);
    store.SetInt("CurrentCrownCollected", crowns);
    store.SetInt("save_coin_key", 100);
}

TEST(CrownPayoutKill, KilledAtRandomMomentsOfACrownPayoutEveryStepIsPaidExactlyOnce) {
    const auto track = LocalDataManager::BuiltInCrownTracks()[0].rewardThresholdNode;
    ASSERT_EQ(track[0].rewardItemData[0].icon, "Gold");
    ASSERT_EQ(track[1].rewardItemData[0].icon, "Gold");
    const int crowns = track[0].requiredThreshold + track[1].requiredThreshold + 3;
    const int coins = 100 + track[0].rewardItemData[0].count + track[1].rewardItemData[0].count;
    constexpr int kKills = 50;
    constexpr int kAtOnce = 5;
    std::mt19937 random(21);
    std::uniform_int_distribution<int> killAfterMs(300, 8000);
    const fs::path root = fs::temp_directory_path() / ("zorv-crown-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    int killedBeforePayout = 0, killedAfterPayout = 0, deferred = 0;
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        const auto [dirs, delays] = StartAndKill(
            root, batch * kAtOnce, kAtOnce, [&](const fs::path& dir) { PrepareCrownWin(dir, crowns); },
            killAfterMs, random);
        std::vector<pid_t> children(dirs.size());
        for (const fs::path& dir : dirs) {
            const bool pending =
                engine::PreferenceStore(dir / "prefs.db").GetInt("CurrentCrownCollected") > 0;
            ++(pending ? killedBeforePayout : killedAfterPayout);
        }
        for (int i = 0; i < kAtOnce; ++i)
            children[static_cast<std::size_t>(i)] = StartZorv(dirs[static_cast<std::size_t>(i)], 480,
                                                              true);  // loading, then the flow to the payout
        // Nobody taps the claim popup the restart may open: the start after it grants what is still owed.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < kAtOnce; ++i) {
                int status = 0;
                waitpid(children[static_cast<std::size_t>(i)], &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a restart ended badly";
            }
            if (pass == 0)
                for (int i = 0; i < kAtOnce; ++i)
                    children[static_cast<std::size_t>(i)] =
                        StartZorv(dirs[static_cast<std::size_t>(i)], 300, true);
        }
        for (int i = 0; i < kAtOnce; ++i) {
            SCOPED_TRACE("killed after " + std::to_string(delays[static_cast<std::size_t>(i)]) + " ms");
            engine::PreferenceStore store(dirs[static_cast<std::size_t>(i)] / "prefs.db");
            EXPECT_EQ(store.GetInt("LevelIndex"), 16);
            EXPECT_FALSE(store.HasKey("CrownPendingRewards"));
            if (store.GetInt("CurrentCrownCollected") > 0) {
                // Stopped after the level advanced but before the crowns flew in: they wait, whole, for
                // the next won level's update, and nothing was paid.
                ++deferred;
                EXPECT_EQ(store.GetInt("CurrentCrownCollected"), crowns);
                EXPECT_EQ(store.GetInt("TotalCrownsCollected"), 0);
                EXPECT_EQ(store.GetInt("CurrentRoadMapLevel"), 0);
                EXPECT_FALSE(store.HasKey("node_key0"));
                EXPECT_EQ(store.GetInt("save_coin_key"), 100);
                continue;
            }
            EXPECT_EQ(store.GetInt("TotalCrownsCollected"), 3);
            EXPECT_EQ(store.GetInt("CurrentRoadMapLevel"), 2);
            EXPECT_EQ(store.GetInt("node_key0"), 1);
            EXPECT_EQ(store.GetInt("node_key1"), 1);
            EXPECT_EQ(store.GetInt("save_coin_key"), coins);
        }
    }
    // Where the kills fell depends on the machine's speed: told, not asserted.
    RecordProperty("killed_before_payout", killedBeforePayout);
    RecordProperty("killed_after_payout", killedAfterPayout);
    RecordProperty("crowns_left_for_the_next_win", deferred);
    std::printf(
        "killed before the payout %d times, after it %d times; crowns left for the next win %d times\n",
        killedBeforePayout, killedAfterPayout, deferred);
    fs::remove_all(root);
}

}  // namespace
