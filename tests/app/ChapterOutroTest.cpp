// A chapter's close on the real app booted headless: after the last quest's item and its closing lines,
// the lighthouse chapter's outro plays over the home screen before the level advances, ends once (played
// through or skipped) and hands over to the chapter-complete popup; a chapter without an outro goes
// straight on; and an app killed during the outro keeps the item and the chapter's completion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartupHarness.h"
#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/WorldText.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/StoryController.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/Story6OutroManager.h"
#include "game/cinema/VideoPlayerController.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

constexpr int kStoryLastLevelIndex = 200;  // level 201 lights the lighthouse lamp: the story's last quest
constexpr int kFirstChapterLastIndex = 29;
constexpr int kHomeFrames = 2400;

// Back from the won last quest level, with the crown's tutorial, which would stand in the way, seen.
void WonLevel(int levelIndex) {
    Configs::LevelIndex = levelIndex;
    Configs::IsNextLevel = true;
    engine::Prefs::SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
}

CinematicManager& Cinema() {
    return *CinematicManager::Instance();
}

Story6OutroManager* Outro() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema ? dynamic_cast<Story6OutroManager*>(cinema->spineCinematic.Get()) : nullptr;
}

bool Playing() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema && cinema->IsPlayingCinematic();
}

bool BlackSceneShown() {
    return Cinema().videoPlayerController->canvasGroupBlack->GetGameObject().IsActiveSelf();
}

ChapterCompleteCanvas* ClaimableChapterPopup() {
    ChapterCompleteCanvas* popup = engine::FindObjectOfType<ChapterCompleteCanvas>();
    return popup && popup->IsClaimable() ? popup : nullptr;
}

FadeStoryObject* Lamp() {
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    if (!scene) return nullptr;
    return dynamic_cast<FadeStoryObject*>(
        scene->GetStoryObjectType(StoriesManager::Instance->GetCurrentChapter().Quests.back()));
}

class ChapterOutroTest : public ::testing::Test {
  protected:
    ChapterOutroTest() : dataDir(FreshDir("chapter-outro")) {}
    ~ChapterOutroTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(ChapterOutroTest, TheLastQuestsOutroPlaysAfterItsDeliveryAndBeforeTheChapterCompletes) {
    StartupHarness h(dataDir);
    WonLevel(kStoryLastLevelIndex);
    h.Enter();
    ASSERT_TRUE(h.StepUntilPastAnnouncements([] { return Outro() && Playing(); }, kHomeFrames))
        << "the outro never started";
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kStoryLastLevelIndex) << "the advance waits for it";
    ASSERT_NE(Lamp(), nullptr);
    EXPECT_FLOAT_EQ(Lamp()->spriteRenderer->GetColor().a, 1) << "the item was delivered before it";
    EXPECT_EQ(ClaimableChapterPopup(), nullptr);
    h.Step(30);
    EXPECT_FALSE(BlackSceneShown()) << "the black scene gave way to the outro";

    bool spoke = false, popupDuringOutro = false;
    int playingFrames = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (Story6OutroManager* live = Outro())
                spoke = spoke || (live->txt_boy_chat && !live->txt_boy_chat->GetText().empty());
            if (!Playing()) return true;
            ++playingFrames;
            popupDuringOutro = popupDuringOutro || engine::FindObjectOfType<ChapterCompleteCanvas>();
            return false;
        },
        60 * 12));
    EXPECT_TRUE(spoke) << "the keeper's line on its event";
    EXPECT_GT(playingFrames, 60 * 4) << "played through its animation, not cut short";
    EXPECT_FALSE(popupDuringOutro);
    ASSERT_TRUE(h.StepUntil([] { return ClaimableChapterPopup() != nullptr; }, 600));
    EXPECT_EQ(Outro(), nullptr) << "released at its end";
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kStoryLastLevelIndex + 1) << "advanced once";
    EXPECT_FALSE(Configs::IsNextLevel);
}

TEST_F(ChapterOutroTest, SkipEndsTheOutroOnceAndTheChapterCompletes) {
    StartupHarness h(dataDir);
    WonLevel(kStoryLastLevelIndex);
    h.Enter();
    ASSERT_TRUE(h.StepUntilPastAnnouncements(
        [] { return Outro() && Outro()->btnSkip && Outro()->btnSkip->IsActiveInHierarchy(); }, kHomeFrames))
        << "Skip is offered 3 s into the outro";
    h.TapUi(*Outro()->btnSkip->GetComponent<engine::Button>());
    EXPECT_FALSE(Playing()) << "the home flow may go on from the press";
    // The skip's cover and the script's own end must not both hand over: one advance, one popup.
    ASSERT_TRUE(h.StepUntil([] { return ClaimableChapterPopup() != nullptr; }, 600));
    EXPECT_EQ(Outro(), nullptr);
    h.Step(60 * 6);  // past where the script's own end would have come
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kStoryLastLevelIndex + 1);
    EXPECT_EQ(engine::SceneManager::Current()->FindObjectsOfType<ChapterCompleteCanvas>().size(), 1u);
}

TEST_F(ChapterOutroTest, AChapterWithoutAnOutroGoesStraightToItsCompletion) {
    StartupHarness h(dataDir);
    WonLevel(kFirstChapterLastIndex);
    h.Enter();
    bool played = false, black = false;
    ASSERT_TRUE(h.StepUntilPastAnnouncements(
        [&] {
            if (CinematicManager* cinema = CinematicManager::Instance()) {
                played = played || cinema->IsPlayingCinematic() || cinema->spineCinematic;
                black = black || BlackSceneShown();
            }
            return ClaimableChapterPopup() != nullptr;
        },
        kHomeFrames));
    EXPECT_FALSE(played);
    EXPECT_FALSE(black);
    EXPECT_EQ(Cinema().currentTransitionType, ChapterTransitionType::None) << "the outro was checked";
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kFirstChapterLastIndex + 1);
}

// Children boot the game in their own process from the won last quest, read its closing lines and are
// killed at a chosen frame of the outro; the app restarted on the same data delivers and plays again,
// advances once and opens the chapter-complete popup.
TEST_F(ChapterOutroTest, AnAppKilledDuringTheOutroKeepsTheItemAndTheChaptersCompletion) {
    const std::vector<int> killAtOutroFrame = {0, 45, 120, 200, 300, 380};
    auto child = [](const std::filesystem::path& dir, int fd, int atFrame) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        StartupHarness h(dir);
        WonLevel(kStoryLastLevelIndex);
        h.Enter();
        int outroFrames = -1;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            if (engine::Button* next = startup_test::NextConversationTap()) h.TapUi(*next);
            if (outroFrames < 0 && Playing()) outroFrames = 0;
            if (outroFrames >= 0 && outroFrames++ == atFrame && write(fd, "o", 1) != 1) break;
            h.Step();
        }
        _exit(1);  // never killed: the parent sees the missing byte
    };
    std::vector<std::filesystem::path> dirs;
    for (std::size_t i = 0; i < killAtOutroFrame.size(); ++i) dirs.push_back(FreshDir("chapter-outro-kill"));
    std::size_t next = 0;
    const std::vector<char> told = zorv_child::KillEachAfterItsTap(
        dirs,
        [&](const std::filesystem::path& dir, int fd) { return child(dir, fd, killAtOutroFrame[next++]); },
        std::vector<int>(dirs.size(), 0));
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        SCOPED_TRACE("killed at frame " + std::to_string(killAtOutroFrame[i]) + " of the outro");
        ASSERT_TRUE(told[i]) << "the outro never played in the child";
        {
            engine::PreferenceStore saved(dirs[i] / "prefs.db");
            EXPECT_EQ(saved.GetInt("LevelIndex", -1), kStoryLastLevelIndex) << "the advance comes after it";
        }
        {
            StartupHarness again(dirs[i]);
            again.Enter();
            ASSERT_TRUE(again.StepUntilPastAnnouncements([] { return ClaimableChapterPopup() != nullptr; },
                                                         kHomeFrames))
                << "the chapter's completion was lost";
            EXPECT_EQ(static_cast<int>(Configs::LevelIndex), kStoryLastLevelIndex + 1);
            EXPECT_FALSE(Configs::IsNextLevel);
            ASSERT_NE(Lamp(), nullptr);
            EXPECT_FLOAT_EQ(Lamp()->spriteRenderer->GetColor().a, 1) << "the item is in the scene";
        }
        std::filesystem::remove_all(dirs[i]);
    }
}

}  // namespace
