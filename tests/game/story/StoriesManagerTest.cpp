// Chapter progress as the saved level index and the two story keys decide it: which chapter is current,
// which quest is active, next or previous, the intro key, the pending flag and the finished-chapter hand-off.
#include "game/story/StoriesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"

namespace {

// Checks StoriesManager over two hand-built chapters, levels 1 to 5 and 6 to 10. Progress is
// Configs::LevelIndex, called L here, and the next level to play is L + 1. InitAt sets L and lets
// the manager choose a chapter; quest and intro queries then use that chapter with the live L, so
// a test can change L alone to ask about another point. The hand-off tests put recording callbacks
// into the static StoriesManager::screens and check the order in which they run.
Quest MakeQuest(const std::string& item, int level) {
    Quest q;
    q.questItemName = item;
    q.level = level;
    return q;
}

Chapter MakeChapter(const std::string& id, int start, int end, std::vector<Quest> quests) {
    Chapter c;
    c.id = id;
    c.chapter_name = "Chapter " + id;
    c.levelStart = start;
    c.levelEnd = end;
    c.Quests = std::move(quests);
    // The amount shows whose reward arrives: chapter 1 gives 100, chapter 2 gives 200. The id must
    // be numeric, since std::stoi throws on other text.
    c.completeRewards = {RewardItemData("Gold", 100 * std::stoi(id))};
    return c;
}

class StoriesManagerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        story = &engine::GameObject::Create("Stories").AddComponent<StoriesManager>();
        // Assigned after the component is added, because adding it loads chapters from the
        // resources. The two ranges meet without a gap, and tests that need a gap change a bound
        // themselves.
        story->chapters = {{MakeChapter("1", 1, 5, {MakeQuest("key", 2), MakeQuest("teapot", 5)})},
                           {MakeChapter("2", 6, 10, {MakeQuest("bell", 10)})}};
        // Matches the end of chapter 2, so level 10 is the last level of the game.
        Configs::TotalLevel = 10;
    }
    void TearDown() override {
        // TotalLevel and the screens are static, so both are put back for later tests; the
        // callbacks also hold references to locals of the finished test.
        Configs::TotalLevel = 201;
        StoriesManager::screens = {};
    }
    void InitAt(int levelIndex) {
        Configs::LevelIndex = levelIndex;
        // The task is not awaited. Tests read the chosen chapter straight after this call, so the
        // choice has to be made before the task first suspends.
        story->InitChapters().Forget();
    }
    StoriesManager* story = nullptr;
};

TEST_F(StoriesManagerTest, CurrentChapterIsTheOneHoldingTheNextLevelCappedAtTheLast) {
    struct Case {
        int levelIndex;
        int chapter;
    };
    // L = 4 means level 5, still chapter 1; L = 5 means level 6, the start of chapter 2. At L = 10
    // and 40 the next level would lie past the end, so the cap at level 10 keeps chapter 2.
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 1}, Case{40, 1}}) {
        InitAt(c.levelIndex);
        EXPECT_EQ(story->currentChapterIndex, c.chapter) << "level index " << c.levelIndex;
        EXPECT_EQ(story->currentChapterShowing.id, story->GetCurrentChapter().id);
    }
    // InitChapters also writes each chapter's position into it; MakeChapter left it unset.
    EXPECT_EQ(story->chapters[1].chapter.chapterIndex, 1);
}

TEST_F(StoriesManagerTest, ALevelOutsideEveryRangeKeepsThePreviousChapterAndTheFirstOnTheFirstRun) {
    story->chapters[1].chapter.levelStart = 7;  // level 6 now belongs to no chapter
    // Level 6 is in no range and nothing was chosen before, so the first chapter is taken.
    InitAt(5);
    EXPECT_EQ(story->currentChapterIndex, 0);
    InitAt(7);
    ASSERT_EQ(story->currentChapterIndex, 1);
    // The same gap as before, but chapter 2 is now the earlier choice and is kept, so the result
    // depends on what ran before.
    InitAt(5);
    EXPECT_EQ(story->currentChapterIndex, 1);
}

TEST_F(StoriesManagerTest, AskingForTheCurrentChapterBeforeItIsChosenFails) {
    // InitAt has not run yet, so there is no current chapter to return.
    EXPECT_THROW(story->GetCurrentChapter(), std::out_of_range);
    story->chapters.clear();
    // With an empty list InitChapters has nothing to choose, and the getter still throws. The
    // static name query answers with empty text instead.
    InitAt(0);
    EXPECT_THROW(story->GetCurrentChapter(), std::out_of_range);
    EXPECT_EQ(StoriesManager::CurrentChapterName(), "");
}

// Chapter 2's only quest is level 10: active while L <= 9, next while L <= 8, previous from L = 10 on.
TEST_F(StoriesManagerTest, QuestQueriesFollowTheLevelIndex) {
    struct Case {
        int levelIndex;
        const char* active;
        const char* next;
        const char* previous;
    };
    // The quests are at levels 2 and 5. Active is the first with a level above L, next is the
    // first at L + 2 or later, and previous is the last at or below L. At L = 1, key (2) is
    // active, but next needs level 3 or more and gives teapot.
    const Case cases[] = {
        {0, "key", "key", nullptr},    {1, "key", "teapot", nullptr},   {2, "teapot", "teapot", "key"},
        {4, "teapot", nullptr, "key"}, {5, nullptr, nullptr, "teapot"},
    };
    auto name = [](const Quest* q) { return q ? q->questItemName : std::string("none"); };
    for (const Case& c : cases) {
        Configs::LevelIndex = c.levelIndex;
        // The index is set by hand because InitAt(5) would move on to chapter 2, while the L = 5
        // row asks about chapter 1 after its last quest.
        story->currentChapterIndex = 0;
        const Chapter& chapter = story->GetCurrentChapter();
        EXPECT_EQ(name(chapter.GetActiveQuest()), c.active ? c.active : "none") << "L=" << c.levelIndex;
        EXPECT_EQ(name(chapter.GetNextQuest()), c.next ? c.next : "none") << "L=" << c.levelIndex;
        EXPECT_EQ(name(chapter.GetPreviousQuest()), c.previous ? c.previous : "none") << "L=" << c.levelIndex;
    }
}

TEST_F(StoriesManagerTest, QuestQueriesReadTheCurrentChapterWhateverChapterTheyAreAskedOn) {
    InitAt(6);
    const Chapter& first = story->chapters[0].chapter;
    ASSERT_NE(first.GetActiveQuest(), nullptr);
    // Asked on chapter 1, the query still searches chapter 2, which is current at L = 6, and
    // returns its level 10 quest.
    EXPECT_EQ(first.GetActiveQuest()->questItemName, "bell");
}

TEST_F(StoriesManagerTest, NextAndPreviousAnswerWithTheFirstQuestOfTheSameItem) {
    story->chapters[0].chapter.Quests = {MakeQuest("key", 2), MakeQuest("teapot", 3), MakeQuest("key", 5)};
    InitAt(3);
    const Quest* next = story->GetCurrentChapter().GetNextQuest();
    ASSERT_NE(next, nullptr);
    // At L = 3 the next quest is the key at level 5, but the answer is looked up by item name, so
    // the first key, at level 2, comes back.
    EXPECT_EQ(next->level, 2);
    // Only L changes, since InitAt(5) would switch to chapter 2. The last quest at or below 5 is
    // the second key, and the lookup by name again gives level 2.
    Configs::LevelIndex = 5;
    const Quest* previous = story->GetCurrentChapter().GetPreviousQuest();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->level, 2);
}

TEST_F(StoriesManagerTest, IntroCountsAsShownOnceItsKeyIsStoredOrTheChapterIsEnteredMidWay) {
    InitAt(0);
    const Chapter& first = story->GetCurrentChapter();
    EXPECT_FALSE(first.isShowIntroDone());
    // The overload with an argument stores the flag under a key built from the chapter id; the one
    // without an argument reads it.
    first.isShowIntroDone(true);
    EXPECT_EQ(engine::Prefs::GetInt("chapter_1_intro1"), 1);
    EXPECT_TRUE(first.isShowIntroDone());

    InitAt(6);  // levelStart 6 is not below L = 6
    EXPECT_FALSE(story->GetCurrentChapter().isShowIntroDone());
    InitAt(7);
    // No key was stored for chapter 2. Its levelStart of 6 is below L = 7, so the chapter counts
    // as entered part way and its intro as shown.
    EXPECT_TRUE(story->GetCurrentChapter().isShowIntroDone());
}

TEST_F(StoriesManagerTest, ThePendingFlagClearsWhileLevelsRemainAndStaysOnTheLastLevel) {
    engine::Prefs::SetInt(StoriesManager::PendingKey, 1);
    InitAt(3);
    // By range, level 4 belongs to chapter 1. The pending flag moves the choice on to chapter 2
    // and is then cleared.
    EXPECT_EQ(story->currentChapterIndex, 1);
    EXPECT_FALSE(story->IsPendingUpdateChapter());

    story->chapters[1].chapter.levelEnd = 9;  // the last level belongs to no chapter: the found one stays
    engine::Prefs::SetInt(StoriesManager::PendingKey, 1);
    // Set to the first chapter so that a kept index can be told from one that moved forward.
    story->currentChapterIndex = 0;
    InitAt(9);
    // L = 9 makes level 10 next, the last one, so no further levels are there to move to and the
    // flag waits.
    EXPECT_TRUE(story->IsPendingUpdateChapter());
    EXPECT_EQ(story->currentChapterIndex, 0);
}

TEST_F(StoriesManagerTest, ClaimingTheLastChapterWaitsForNewChaptersWithoutAnotherPopup) {
    int popups = 0;
    StoriesManager::screens.showChapterComplete =
        [&popups](std::vector<RewardItemData>) -> engine::Task<void> {
        ++popups;
        co_return;
    };
    InitAt(10);
    // There is no third chapter, so the index stays at the last one and the flag records that the
    // step is still owed.
    story->AddChapterIndex();
    EXPECT_EQ(story->currentChapterIndex, 1);
    EXPECT_TRUE(story->IsPendingUpdateChapter());
    story->CheckPendingToNextChapter().Forget();
    // A pending step counts as handled at once, so the reward popup is not opened a second time.
    EXPECT_TRUE(story->IsStoriesUpdateHandled);
    EXPECT_EQ(popups, 0);

    story->StoriesUpdateHandled();
    EXPECT_EQ(story->currentChapterIndex, 1);
}

TEST_F(StoriesManagerTest, AFinishedChapterOpensItsPopupAndTheCardsAreBuiltOnceItHasOpened) {
    std::vector<std::string> calls;
    bool opened = false;
    StoriesManager::screens.markChapterChange = [&calls] { calls.push_back("change"); };
    StoriesManager::screens.showChapterComplete =
        [&](std::vector<RewardItemData> rewards) -> engine::Task<void> {
        calls.push_back("popup " + std::to_string(rewards.at(0).count));
        // The delay suspends the popup, so cards built without waiting for it would be recorded as
        // 'cards before popup'.
        co_await engine::Delay(100);
        opened = true;
    };
    StoriesManager::screens.initChapterElements = [&](const std::vector<IChapter>& chapters) {
        calls.push_back(opened ? "cards after popup" : "cards before popup");
        EXPECT_EQ(chapters.size(), 2u);
    };
    // L = 4 leaves the teapot quest at level 5 unfinished, so no popup opens, the cards are built
    // at once and the update counts as handled.
    InitAt(4);  // the level of the last quest is still to win
    story->CheckPendingToNextChapter().Forget();
    EXPECT_TRUE(story->IsStoriesUpdateHandled);
    EXPECT_EQ(calls, (std::vector<std::string>{"cards before popup"}));

    calls.clear();
    Configs::LevelIndex = 5;  // won, and the chapter's range no longer matters: the index is in memory
    story->CheckPendingToNextChapter().Forget();
    // The popup is still suspended in its delay when the call returns, so the update is not yet
    // handled.
    EXPECT_FALSE(story->IsStoriesUpdateHandled);
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 3; }));
    // The chapter change is marked before the popup opens, and 100 is the reward of chapter 1, the
    // finished one.
    EXPECT_EQ(calls, (std::vector<std::string>{"change", "popup 100", "cards after popup"}));
    // Building the cards does not mark the update as handled; the flag is still false after the
    // whole sequence.
    EXPECT_FALSE(story->IsStoriesUpdateHandled);
}

// Uses the plain foundation fixture without starting it in SetUp, because the chapter files have
// to exist before the manager is added.
class StoriesManagerResourcesTest : public foundation_test::FoundationFixture {};

TEST_F(StoriesManagerResourcesTest, ChaptersAreReadFromTheResourcesInFileOrderSkippingABrokenOne) {
    // File 02 is written before 01, so the order a, b below can come only from the file names and
    // not from the order of writing.
    WriteAsset("Resources/Stories/Chapters/02.json",
               R"({"chapter": {"id": "b", "levelStart": 4, "levelEnd": 6}})");
    WriteAsset("Resources/Stories/Chapters/01.json",
               R"({"chapter": {"id": "a", "levelStart": 1, "levelEnd": 3}})");
    // The id is a number where text is expected. This file is skipped alone, and the two good ones
    // still load.
    WriteAsset("Resources/Stories/Chapters/03.json", R"({"chapter": {"id": 3}})");
    Start(TempRoot());
    auto& story = engine::GameObject::Create("Stories").AddComponent<StoriesManager>();
    // Asserted right after the component is added, since loading takes place there without a
    // frame, and because the lines below index both entries.
    ASSERT_EQ(story.chapters.size(), 2u);
    EXPECT_EQ(story.chapters[0].chapter.id, "a");
    EXPECT_EQ(story.chapters[1].chapter.id, "b");
}

}  // namespace
