// The real executable killed (SIGKILL) at random moments of the after-win flow: each restart finishes what
// was pending, and the level, the chests and the level's coins move on exactly once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/QuickServices.h"

namespace {

namespace fs = std::filesystem;
using zorv_child::StartAndKill;
using zorv_child::StartZorv;

// A data folder whose last level, level 10 (100 coins), was just won.
void PrepareWonLevel(const fs::path& dir) {
    quick_services::Write(dir);
    engine::PreferenceStore store(dir / "prefs.db");
    store.SetInt("LevelIndex", 9);
    store.SetInt("IsNextLevel", 1);
    store.SetInt("UpdateLevelChess", 1);
    store.SetInt("save_star_chess_key", 2);
    store.SetInt("save_coin_key", 100);
}

TEST(HomeFlowKill, KilledAtRandomMomentsOfTheAfterWinFlowTheRestartAdvancesExactlyOnce) {
    constexpr int kKills = 50;
    constexpr int kAtOnce = 5;
    std::mt19937 random(20);
    std::uniform_int_distribution<int> killAfterMs(300, 8000);
    const fs::path root = fs::temp_directory_path() / ("zorv-home-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    int killedBeforeAdvance = 0, killedAfterAdvance = 0;
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        const auto [dirs, delays] =
            StartAndKill(root, batch * kAtOnce, kAtOnce, PrepareWonLevel, killAfterMs, random);
        std::vector<pid_t> children(dirs.size());
        for (const fs::path& dir : dirs) {
            const bool pending = engine::PreferenceStore(dir / "prefs.db").GetInt("IsNextLevel") == 1;
            ++(pending ? killedBeforeAdvance : killedAfterAdvance);
        }
        // The restart runs the whole flow again, the level token's and the stars' flights included.
        for (int i = 0; i < kAtOnce; ++i)
            children[static_cast<std::size_t>(i)] = StartZorv(dirs[static_cast<std::size_t>(i)], 450);
        for (int i = 0; i < kAtOnce; ++i) {
            int status = 0;
            waitpid(children[static_cast<std::size_t>(i)], &status, 0);
            SCOPED_TRACE("killed after " + std::to_string(delays[static_cast<std::size_t>(i)]) + " ms");
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restart ended badly";
            engine::PreferenceStore store(dirs[static_cast<std::size_t>(i)] / "prefs.db");
            EXPECT_EQ(store.GetInt("LevelIndex"), 10);
            EXPECT_EQ(store.GetInt("IsNextLevel"), 0);
            EXPECT_EQ(store.GetInt("UpdateLevelChess"), 0);
            EXPECT_EQ(store.GetInt("ChessProcessCountLevelChest"), 1);
            EXPECT_EQ(store.GetInt("ChessProcessCountStarChest"), 2);
            EXPECT_EQ(store.GetInt("save_star_chess_key"), 0);
            EXPECT_EQ(store.GetInt("save_coin_key"), 200);
        }
    }
    // Where the kills fell depends on the machine's speed: told, not asserted.
    RecordProperty("killed_before_advance", killedBeforeAdvance);
    RecordProperty("killed_after_advance", killedAfterAdvance);
    std::printf("killed before the advance %d times, after it %d times\n", killedBeforeAdvance,
                killedAfterAdvance);
    fs::remove_all(root);
}

}  // namespace
