// The real executable killed (SIGKILL) at random moments of a chapter's intro, from the input block through
// the video and its close into the conversation: nothing of the intro is stored half-done, so the restart
// prepares and plays the video again, and the saved progress is untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/QuickServices.h"

namespace {

namespace fs = std::filesystem;
using zorv_child::StartAndKill;
using zorv_child::StartZorv;

// The first level of chapter 2, which opens with a video and then two lines no child taps through.
constexpr int kSecondChapterFirstLevel = 30;
constexpr const char* kIntroKey = "chapter_31_intro2";

void PrepareSecondChapterStart(const fs::path& dir) {
    quick_services::Write(dir);
    engine::PreferenceStore store(dir / "prefs.db");
    store.SetInt("LevelIndex", kSecondChapterFirstLevel);
    store.SetInt("save_coin_key", 100);
}

std::string LogSince(const fs::path& dir, std::uintmax_t offset) {
    std::ifstream in(dir / "zorv.log");
    in.seekg(static_cast<std::streamoff>(offset));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uintmax_t LogSize(const fs::path& dir) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(dir / "zorv.log", ec);
    return ec ? 0 : size;
}

// Waits for every child, so none outlives the test whatever it asserts; true when all exited with 0.
bool WaitAll(const std::vector<pid_t>& children) {
    bool clean = true;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return clean;
}

class ChapterIntroKill : public ::testing::Test {
  protected:
    ~ChapterIntroKill() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    const fs::path root = fs::temp_directory_path() / ("zorv-intro-kill-" + std::to_string(getpid()));
};

TEST_F(ChapterIntroKill, KilledAnywhereInTheIntroTheRestartPlaysItAgainAndKeepsTheProgress) {
    constexpr int kKills = 10;
    constexpr int kAtOnce = 5;
    std::mt19937 random(22);
    // The home opens about 1 s after start; its 1 s check, the 4 s video and the close follow.
    std::uniform_int_distribution<int> killAfterMs(500, 9000);
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        const auto [dirs, delays] =
            StartAndKill(root, batch * kAtOnce, kAtOnce, PrepareSecondChapterStart, killAfterMs, random);
        std::vector<pid_t> children(dirs.size());
        std::vector<std::uintmax_t> logAt;
        for (int i = 0; i < kAtOnce; ++i) {
            logAt.push_back(LogSize(dirs[static_cast<std::size_t>(i)]));
            // Enough frames for the check, the whole video and its close.
            children[static_cast<std::size_t>(i)] = StartZorv(dirs[static_cast<std::size_t>(i)], 900, true);
        }
        EXPECT_TRUE(WaitAll(children)) << "a restart ended badly";
        for (int i = 0; i < kAtOnce; ++i) {
            const fs::path& dir = dirs[static_cast<std::size_t>(i)];
            SCOPED_TRACE("killed after " + std::to_string(delays[static_cast<std::size_t>(i)]) + " ms");
            engine::PreferenceStore store(dir / "prefs.db");
            EXPECT_EQ(store.GetInt("LevelIndex"), kSecondChapterFirstLevel);
            EXPECT_EQ(store.GetInt("save_coin_key"), 100);
            EXPECT_EQ(store.GetInt(kIntroKey), 0) << "an intro nobody finished is never stored as told";
            const std::string restart = LogSince(dir, logAt[static_cast<std::size_t>(i)]);
            EXPECT_NE(restart.find("Prepare video done"), std::string::npos) << "the restart plays the video";
        }
    }
}

}  // namespace
