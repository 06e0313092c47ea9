// The end of the first chapter in the real app booted headless, through the real pointer path: the won
// last quest level opens the chapter-complete popup, its claim pays the chapter's rewards once, the
// stories page hands over to the next chapter's card, whose Help enters the next chapter; and a claim
// killed (SIGKILL) at any moment pays exactly once, counts the chapter once and skips none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HomePlayer.h"
#include "StartupHarness.h"
#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/TalkingController.h"
#include "game/events/ChessRewardManager.h"
#include "game/events/PendingRewardGrants.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UserInfo.h"
#include "game/home/HolderPageController.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostManager.h"
#include "game/story/StoriesManager.h"

namespace {

using home_play::ClaimableChapterPopup;
using home_play::ClaimableRewardPopup;
using home_play::UnlockedHelp;
using home_play::WinTheLevel;
using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

constexpr int kLastQuestLevelIndex = 29;  // level 30 earns the first chapter's last item
constexpr int kStartCoins = 100;
constexpr int kChapterCoins = 200;  // the first chapter's completeRewards: 200 coins and a magnet

// A player at the first chapter's last level who has seen every popup and tutorial that could stand in
// the way there.
void SeenEverythingBefore(int levelIndex) {
    Configs::LevelIndex = levelIndex;
    Configs::Coin = kStartCoins;
    home_play::SeenTheTutorials();
    for (const char* booster : {"Magnet", "Undo", "Freeze", "Fan", "MegaClock", "Airplane"})
        engine::Prefs::SetInt(std::string("is_active") + booster, 1);
}

int Magnets() {
    return BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
}

int CurrentChapterIndex() {
    StoriesManager* story = StoriesManager::Instance.Get();
    return story ? story->currentChapterIndex : -1;
}

// From the home screen: every popup the flow opens is claimed, the new card's Help is tapped, and the run
// ends at Play in the reloaded home scene. rewardTapFd, when given, hears a byte right after the tap that
// claims the chapter's rewards.
bool ClaimChapterThrough(StartupHarness& h, int rewardTapFd = -1) {
    bool chapterTapped = false, told = rewardTapFd < 0;
    for (int frame = 0; frame < 4000; ++frame) {
        if (h.AtMenu() && PlayAccepted()) return true;
        if (engine::Button* get = FindVisibleButton("btnGet")) h.TapUi(*get);
        // The last quest's closing lines come first.
        if (engine::Button* next = startup_test::NextConversationTap()) h.TapUi(*next);
        if (ChapterCompleteCanvas* popup = ClaimableChapterPopup()) {
            h.TapUi(*popup->tapToReward);
            chapterTapped = true;
        } else if (ChessRewardManager* reward = ClaimableRewardPopup()) {
            h.TapUi(*reward->btnClaim->GetComponent<engine::RectTransform>());
            if (chapterTapped && !told) {
                if (write(rewardTapFd, "t", 1) != 1) return false;
                told = true;
            }
        } else if (engine::Button* help = UnlockedHelp()) {
            h.TapUi(*help);
        }
        h.Step();
    }
    return false;
}

class ChapterCompleteTest : public ::testing::Test {
  protected:
    ChapterCompleteTest() : dataDir(FreshDir("chapter-complete")) {}
    ~ChapterCompleteTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(ChapterCompleteTest, TheLastQuestsWinOpensThePopupWhoseClaimPaysOnceAndTheNextChapterFollows) {
    int magnets = 0;
    {
        StartupHarness h(dataDir);
        SeenEverythingBefore(kLastQuestLevelIndex);
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 600));
        magnets = Magnets();
        ASSERT_EQ(CurrentChapterIndex(), 0);
        WinTheLevel(h);
        engine::Button* next = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (next = FindVisibleButton("btnContinue")) != nullptr; }, 600));
        h.TapUi(*next);

        ChapterCompleteCanvas* popup = nullptr;
        ASSERT_TRUE(
            h.StepUntilPastAnnouncements([&] { return (popup = ClaimableChapterPopup()) != nullptr; }, 3000))
            << "the finished chapter's popup never became claimable";
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kLastQuestLevelIndex + 1);
        EXPECT_FALSE(MenuController::Instance()->CanPlayGame) << "the popup holds the home flow";
        EXPECT_TRUE(StoryController::Instance()->isRunAnimNextChapter);
        ASSERT_NE(popup->imgCircle->GetSprite(), nullptr) << "the finished chapter's picture shows";
        const int coinsBeforeClaim = Configs::Coin;
        h.TapUi(*popup->tapToReward);
        h.TapUi(*popup->tapToReward);  // a second tap claims nothing more

        ChessRewardManager* reward = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (reward = ClaimableRewardPopup()) != nullptr; }, 600));
        EXPECT_EQ(engine::FindObjectOfType<ChapterCompleteCanvas>(), nullptr) << "handed over and released";
        h.TapUi(*reward->btnClaim->GetComponent<engine::RectTransform>());
        EXPECT_EQ(UserInfo::StoriesFinished, 1) << "counted with the claim";

        engine::Button* help = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (help = UnlockedHelp()) != nullptr; }, 900));
        EXPECT_EQ(CurrentChapterIndex(), 1);
        EXPECT_EQ(static_cast<int>(Configs::Coin), coinsBeforeClaim + kChapterCoins);
        EXPECT_EQ(Magnets(), magnets + 1);
        StoryController& story = *StoryController::Instance();
        EXPECT_TRUE(story.oldChapterElement->btnDone->IsActiveSelf()) << "the finished card is done";
        EXPECT_FALSE(story.oldChapterElement->btnHelp->IsActiveSelf());

        h.TapUi(*help);
        ASSERT_TRUE(h.StepUntilPastAnnouncements([&] { return h.AtMenu() && PlayAccepted(); }, 900));
        EXPECT_FALSE(StoryController::Instance()->isRunAnimNextChapter) << "a fresh home scene";
        EXPECT_EQ(CurrentChapterIndex(), 1);
        EXPECT_EQ(StoriesManager::Instance->GetCurrentChapter().id, "2");
        EXPECT_EQ(engine::FindObjectOfType<ChapterCompleteCanvas>(), nullptr) << "never opens twice";
    }
    StartupHarness again(dataDir);
    again.Enter();
    ASSERT_TRUE(again.StepUntilPastAnnouncements([&] { return again.AtMenu() && PlayAccepted(); }, 900));
    EXPECT_EQ(CurrentChapterIndex(), 1);
    EXPECT_EQ(engine::FindObjectOfType<ChapterCompleteCanvas>(), nullptr);
    EXPECT_EQ(UserInfo::StoriesFinished, 1);
    EXPECT_EQ(Magnets(), magnets + 1);
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
    const auto sources = startup_test::AnalyticsEvents(dataDir, "source");
    EXPECT_EQ(std::count_if(sources.begin(), sources.end(),
                            [](const nlohmann::json& p) {
                                return startup_test::AnalyticsParam(p, "placement") == "story_finish" &&
                                       startup_test::AnalyticsParam(p, "amount") ==
                                           std::to_string(kChapterCoins);
                            }),
              1);
}

TEST_F(ChapterCompleteTest, TheLastChaptersClaimLeavesTheStoryWaitingForNewChaptersAndNeverOpensAgain) {
    {
        StartupHarness h(dataDir);
        SeenEverythingBefore(Configs::TotalLevel - 1);
        Configs::IsNextLevel = true;
        h.Enter();
        ChapterCompleteCanvas* popup = nullptr;
        ASSERT_TRUE(h.StepUntilPastAnnouncements(
            [&] { return h.AtMenu() && (popup = ClaimableChapterPopup()) != nullptr; }, 3000));
        const int lastChapter = static_cast<int>(StoriesManager::Instance->chapters.size()) - 1;
        EXPECT_EQ(CurrentChapterIndex(), lastChapter);
        h.TapUi(*popup->tapToReward);
        ChessRewardManager* reward = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (reward = ClaimableRewardPopup()) != nullptr; }, 600));
        h.TapUi(*reward->btnClaim->GetComponent<engine::RectTransform>());
        ASSERT_TRUE(h.StepUntil([] { return StoryController::Instance()->IsRunningNextChapterAnim; }, 300));
        ASSERT_TRUE(h.StepUntil([] { return !StoryController::Instance()->IsRunningNextChapterAnim; }, 900));
        EXPECT_EQ(CurrentChapterIndex(), lastChapter) << "past the last chapter the story stays on it";
        EXPECT_TRUE(StoriesManager::Instance->IsPendingUpdateChapter());
        EXPECT_EQ(HolderPageController::Instance()->currentPage, PageType::HOME) << "back on the home page";
        StoriesPageUIController& page = *StoriesPageUIController::Instance();
        EXPECT_TRUE(page.scrollRect->IsEnabled()) << "the list scrolls again";
        EXPECT_FLOAT_EQ(page.GetCommingSoon()->GetLocalScale().x, 1) << "the coming-soon card pulsed back";
        EXPECT_TRUE(h.StepUntil(PlayAccepted, 120))
            << "the home screen is handed back, not left without Play";
        EXPECT_EQ(TalkingController::instance->txtLevel->GetText(),
                  TGlobal::GetLocalizedString("Zorv", "new_chapters_are_coming_soon"));
    }
    StartupHarness again(dataDir);
    again.Enter();
    ASSERT_TRUE(again.StepUntilPastAnnouncements([&] { return again.AtMenu() && PlayAccepted(); }, 900));
    EXPECT_EQ(engine::FindObjectOfType<ChapterCompleteCanvas>(), nullptr);
    EXPECT_TRUE(StoriesManager::Instance->IsPendingUpdateChapter()) << "no level is left to play";
    EXPECT_EQ(UserInfo::StoriesFinished, 1);
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
}

// Children boot the game in their own process from the won last quest level, claim, and are killed at a
// random moment of the 5 s after the tap that claims the chapter's rewards (their flights, the wait, the
// stories page); a second child restarts on the same data and goes on to Play, and the parent reads what
// was saved. A first child that is never killed gives the saved state every other must end in.
TEST_F(ChapterCompleteTest, AClaimKilledAtAnyMomentPaysOnceCountsTheChapterOnceAndSkipsNone) {
    constexpr int kKills = 50;
    constexpr int kAtOnce = 5;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 5000);
    // Exit status 0: at Play in the next chapter; 1: Play never came; 2: a chapter other than the second.
    auto child = [](const std::filesystem::path& dir, int tapFd, bool prepare) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        StartupHarness h(dir);
        if (prepare) {
            SeenEverythingBefore(kLastQuestLevelIndex);
            Configs::IsNextLevel = true;
        }
        h.Enter();
        bool done = h.StepUntil([&] { return h.AtMenu(); }, 600) && ClaimChapterThrough(h, tapFd);
        if (done) h.Step(240);  // the last flights land after Play is back
        const int status = !done ? 1 : CurrentChapterIndex() == 1 ? 0 : 2;
        h.game.reset();
        _exit(status);
    };
    auto finish = [](pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::filesystem::path reference = FreshDir("chapter-kill-reference");
    ASSERT_EQ(finish(child(reference, -1, true)), 0) << "an uninterrupted claim did not reach Play";
    engine::PreferenceStore expected(reference / "prefs.db");
    ASSERT_EQ(expected.GetInt("StoriesFinished"), 1);
    ASSERT_FALSE(expected.HasKey(PendingRewardGrants::kKey));

    int killedMidGrant = 0;
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        std::vector<std::filesystem::path> dirs;
        std::vector<int> delays;
        for (int i = 0; i < kAtOnce; ++i) {
            dirs.push_back(FreshDir("chapter-kill"));
            delays.push_back(killAfterMs(random));
        }
        const std::vector<char> tapped = zorv_child::KillEachAfterItsTap(
            dirs, [&](const std::filesystem::path& dir, int tapFd) { return child(dir, tapFd, true); },
            delays);
        std::vector<pid_t> pids(kAtOnce);
        for (char tap : tapped) ASSERT_TRUE(tap) << "the chapter's reward claim was never reached";
        for (const auto& dir : dirs)
            if (engine::PreferenceStore(dir / "prefs.db").HasKey(PendingRewardGrants::kKey)) ++killedMidGrant;
        for (int i = 0; i < kAtOnce; ++i)
            pids[static_cast<std::size_t>(i)] = child(dirs[static_cast<std::size_t>(i)], -1, false);
        for (int i = 0; i < kAtOnce; ++i) {
            EXPECT_EQ(finish(pids[static_cast<std::size_t>(i)]), 0)
                << "the restart did not reach Play in the second chapter";
            engine::PreferenceStore store(dirs[static_cast<std::size_t>(i)] / "prefs.db");
            for (const char* key : {"LevelIndex", "save_coin_key", "StoriesFinished", "BOOST_COUNT_Magnet"})
                EXPECT_EQ(store.GetInt(key, -1), expected.GetInt(key, -1)) << key;
            EXPECT_FALSE(store.HasKey(PendingRewardGrants::kKey)) << "nothing is left owed";
        }
        for (const auto& dir : dirs) std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(reference);
    // Where the kills fell depends on the machine's speed: told, not asserted.
    RecordProperty("killed_with_rewards_owed", killedMidGrant);
    std::printf("killed with chapter rewards still owed %d times of %d\n", killedMidGrant, kKills);
}

}  // namespace
