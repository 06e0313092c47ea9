// A won quest level in the real app booted headless: its item flies into the chapter scene, the story
// object takes its earned look and the level advances once; an app stopped at any moment of the delivery
// ends, after its restart, with the item delivered exactly once, also when it is killed (SIGKILL).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "StartupHarness.h"
#include "ZorvChild.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "game/chapter/BackGroundController.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/NormalStoryObject.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/ToolController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/story/StoriesManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

// Level 2 won: its key opens the cottage door.
void LeaveKeyLevelWon() {
    Configs::LevelIndex = 1;
    Configs::IsNextLevel = true;
}

FadeStoryObject* Door() {
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    StoriesManager* stories = StoriesManager::Instance.Get();
    if (!scene || !stories) return nullptr;
    return dynamic_cast<FadeStoryObject*>(scene->GetStoryObjectType(stories->GetCurrentChapter().Quests[0]));
}

class QuestDeliveryTest : public ::testing::Test {
  protected:
    QuestDeliveryTest() : dataDir(FreshDir("quest-delivery")) {}
    ~QuestDeliveryTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(QuestDeliveryTest, TheWonItemFliesOntoItsStoryObjectWhichTakesItsEarnedLook) {
    StartupHarness h(dataDir);
    LeaveKeyLevelWon();
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && Door(); }, 600));
    FadeStoryObject& door = *Door();
    EXPECT_FLOAT_EQ(door.spriteRenderer->GetColor().a, 0) << "not yet earned: the level has not advanced";

    QuestItemDelivery& delivery = *RoadMapController::Instance()->questItemDelivery;
    ASSERT_TRUE(h.StepUntil([&] { return !delivery.isFinishRewardConverstation; }, 300));
    ASSERT_TRUE(h.StepUntil([&] { return delivery.flyObjectItem->GetGameObject().IsActiveSelf(); }, 30));
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 1) << "the delivery comes before the advance";

    // The magnet, which opens with level 3, is announced on the way.
    ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 600));
    EXPECT_TRUE(delivery.isFinishRewardConverstation);
    EXPECT_FALSE(delivery.flyObjectItem->GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(door.spriteRenderer->GetColor().a, 1);
    EXPECT_FLOAT_EQ(door.oldSpriteRenderer->GetColor().a, 0);
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
    EXPECT_FALSE(Configs::IsNextLevel);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->GetOrthographicSize(), 5) << "the view is back to normal";
}

// Level 30's bell comes with the wind through the background: the bell rings in only once the wind has
// blown.
TEST_F(QuestDeliveryTest, ABackgroundQuestsObjectChangesOnlyOnceTheBackgroundHasPlayed) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 29;
    Configs::IsNextLevel = true;
    h.Enter();
    auto wind = [] {
        BackGroundController* background = BackGroundController::instance.Get();
        engine::AnimationState* state = background ? background->characterSkeleton->GetState() : nullptr;
        const engine::TrackEntry* now = state ? state->GetCurrent(0) : nullptr;
        return now && now->animation->name == "wind" && !now->IsComplete() ? now : nullptr;
    };
    ASSERT_TRUE(h.StepUntilPastAnnouncements([&] { return wind() != nullptr; }, 900));
    StoriesManager& stories = *StoriesManager::Instance;
    auto* bell = dynamic_cast<FadeStoryObject*>(
        StoryController::Instance()->GetCurrentChapterController()->GetStoryObjectType(
            stories.GetCurrentChapter().Quests.back()));
    ASSERT_NE(bell, nullptr);
    int windFrames = 0;
    while (wind() && windFrames < 300) {
        EXPECT_FLOAT_EQ(bell->spriteRenderer->GetColor().a, 0) << "changed while the wind blew";
        h.Step();
        ++windFrames;
    }
    EXPECT_GT(windFrames, 30);
    EXPECT_TRUE(h.StepUntil([&] { return bell->spriteRenderer->GetColor().a == 1; }, 120));
}

// Level 8's hammer mends the porch steps: the old steps give way only once the hammer has done its work.
TEST_F(QuestDeliveryTest, AToolQuestsObjectChangesOnlyOnceTheToolHasPlayed) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 7;
    Configs::IsNextLevel = true;
    h.Enter();
    auto hammering = [] {
        ToolController* tool = ToolController::instance.Get();
        engine::AnimationState* state = tool ? tool->characterSkeleton->GetState() : nullptr;
        const engine::TrackEntry* now = state ? state->GetCurrent(0) : nullptr;
        return now && now->animation->name == "hammer" && !now->IsComplete();
    };
    ASSERT_TRUE(h.StepUntilPastAnnouncements(hammering, 900));
    StoriesManager& stories = *StoriesManager::Instance;
    auto* steps = dynamic_cast<NormalStoryObject*>(
        StoryController::Instance()->GetCurrentChapterController()->GetStoryObjectType(
            stories.GetCurrentChapter().Quests[1]));
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(steps->oldObject);
    int hammerFrames = 0;
    while (hammering() && hammerFrames < 300) {
        EXPECT_FLOAT_EQ(steps->oldObject->GetLocalScale().x, 1) << "changed while the hammer swung";
        h.Step();
        ++hammerFrames;
    }
    EXPECT_GT(hammerFrames, 30);
    EXPECT_TRUE(h.StepUntil([&] { return steps->oldObject->GetLocalScale().x == 0; }, 120));
}

TEST_F(QuestDeliveryTest, AnAppStoppedAnywhereInTheDeliveryEndsWithTheItemDeliveredOnce) {
    for (int stopAfter : {0, 10, 40, 70, 100, 130, 160, 200, 260, 400}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " frames at home");
        const std::filesystem::path dir = FreshDir("quest-stop");
        {
            StartupHarness first(dir);
            LeaveKeyLevelWon();
            first.Enter();
            ASSERT_TRUE(first.StepUntil([&] { return first.AtMenu(); }, 600));
            first.Step(stopAfter);
        }
        StartupHarness second(dir);
        const int levelAtRestart = Configs::LevelIndex;
        second.Enter();
        ASSERT_TRUE(second.StepUntil([&] { return second.AtMenu() && Door(); }, 600));
        bool flew = false;
        ASSERT_TRUE(second.StepUntilPastAnnouncements(
            [&] {
                flew = flew || !RoadMapController::Instance()->questItemDelivery->isFinishRewardConverstation;
                return PlayAccepted();
            },
            600));
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
        EXPECT_FALSE(Configs::IsNextLevel);
        EXPECT_FLOAT_EQ(Door()->spriteRenderer->GetColor().a, 1);
        // Delivered once: the item flies again only when the stop came before the advance.
        EXPECT_EQ(flew, levelAtRestart == 1);
        std::filesystem::remove_all(dir);
    }
}

// Children boot the game in their own process from the won key level and are killed at a random moment
// of the 3 s after its delivery starts (the flight, the door's change, the thanks, the closing line, the
// advance); a second child restarts on the same data and goes on to Play. Whatever the moment, the saved
// level and its pending flag move together, and the restart delivers the key exactly when the killed one
// had not advanced.
TEST_F(QuestDeliveryTest, AnAppKilledAtAnyMomentOfTheDeliveryDeliversTheItemOnceAfterItsRestart) {
    constexpr int kKills = 50;
    constexpr int kAtOnce = 5;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 3000);
    // Exit status: 0 at Play with the door earned at level 3, 10 the same after a delivery of its own;
    // 1 Play never came; 2 the level or the door is wrong.
    auto child = [](const std::filesystem::path& dir, int deliveryFd) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        StartupHarness h(dir);
        if (deliveryFd >= 0) LeaveKeyLevelWon();
        h.Enter();
        bool flew = false, told = deliveryFd < 0;
        const bool done =
            h.StepUntil([&] { return h.AtMenu() && Door(); }, 600) &&
            h.StepUntilPastAnnouncements(
                [&] {
                    if (!RoadMapController::Instance()->questItemDelivery->isFinishRewardConverstation) {
                        flew = true;
                        if (!told) told = write(deliveryFd, "d", 1) == 1;
                    }
                    return PlayAccepted();
                },
                900);
        const bool right = Configs::LevelIndex == 2 && !Configs::IsNextLevel && Door() &&
                           Door()->spriteRenderer->GetColor().a == 1;
        const int status = !done ? 1 : !right ? 2 : flew ? 10 : 0;
        h.game.reset();
        _exit(status);
    };
    auto finish = [](pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    int killedBeforeAdvance = 0;
    for (int batch = 0; batch < kKills / kAtOnce; ++batch) {
        std::vector<std::filesystem::path> dirs;
        std::vector<int> delays;
        for (int i = 0; i < kAtOnce; ++i) {
            dirs.push_back(FreshDir("quest-kill"));
            delays.push_back(killAfterMs(random));
        }
        const std::vector<char> started = zorv_child::KillEachAfterItsTap(dirs, child, delays);
        std::vector<pid_t> restarts;
        std::vector<bool> pending;
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            ASSERT_TRUE(started[i]) << "the delivery never started";
            engine::PreferenceStore store(dirs[i] / "prefs.db");
            const int level = store.GetInt("LevelIndex");
            const int next = store.GetInt("IsNextLevel");
            EXPECT_TRUE((level == 1 && next == 1) || (level == 2 && next == 0))
                << "level index " << level << " with the pending flag " << next;
            pending.push_back(level == 1);
            if (level == 1) ++killedBeforeAdvance;
        }
        for (const auto& dir : dirs) restarts.push_back(child(dir, -1));
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            SCOPED_TRACE("killed " + std::to_string(delays[i]) + " ms into the delivery");
            EXPECT_EQ(finish(restarts[i]), pending[i] ? 10 : 0)
                << "the restart must deliver the key exactly when the advance was not saved";
            engine::PreferenceStore store(dirs[i] / "prefs.db");
            EXPECT_EQ(store.GetInt("LevelIndex"), 2);
            EXPECT_EQ(store.GetInt("IsNextLevel"), 0);
        }
        for (const auto& dir : dirs) std::filesystem::remove_all(dir);
    }
    // Where the kills fell depends on the machine's speed: told, not asserted.
    RecordProperty("killed_before_advance", killedBeforeAdvance);
    std::printf("killed before the advance %d times of %d\n", killedBeforeAdvance, kKills);
}

}  // namespace
