// The shipped story, read as the game reads it: chapters that cover the road from level 1 to the last
// level without gaps, quests inside their chapter in level order, each level of a quest carrying that item
// as its quest goal, every text in the nine languages, and rewards the reward popup can grant.
#include <gtest/gtest.h>

#include <filesystem>

#include <regex>
#include <set>
#include <string>

#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LevelEditor.h"
#include "game/foundation/RewardType.h"
#include "game/story/StoriesManager.h"

namespace {

void ExpectAllLanguages(const ZqLanguage& text, const std::string& where) {
    for (const std::string* t :
         {&text.zh, &text.pt, &text.fr, &text.es, &text.vi, &text.en, &text.ar, &text.id, &text.th})
        EXPECT_FALSE(t->empty()) << where << " lacks a language";
}

void ExpectLines(const std::vector<Conversation>& lines, const std::string& where) {
    for (const Conversation& line : lines) {
        EXPECT_FALSE(line.character_name.empty()) << where;
        // The speaker's picture is a shipped file under the address's folder.
        const std::string prefix = "Assets/ZorvResources/";
        ASSERT_EQ(line.character_sprite.rfind(prefix, 0), 0u) << where;
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(ZORV_SOURCE_DIR) / "assets" /
                                             line.character_sprite.substr(std::string("Assets/").size())))
            << where << ": " << line.character_sprite;
        ExpectAllLanguages(line.languageDialogue, where + ": " + line.dialogue);
        // The typewriter treats markup as text.
        EXPECT_EQ(line.languageDialogue.en.find('<'), std::string::npos) << where;
    }
}

bool InRange(int value, int last) {
    return value >= 0 && value <= last;
}

class StoryContentTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        LevelEditor::RegisterLoader();
        story = &engine::GameObject::Create("Stories").AddComponent<StoriesManager>();
    }
    StoriesManager* story = nullptr;
};

TEST_F(StoryContentTest, ChaptersCoverTheRoadContiguouslyAndEndOnTheirLastQuest) {
    ASSERT_FALSE(story->chapters.empty());
    const std::regex idForm("[A-Za-z0-9_]+");
    std::set<std::string> ids;
    int expectedStart = 1;
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        EXPECT_TRUE(std::regex_match(c.id, idForm));
        EXPECT_TRUE(ids.insert(c.id).second) << "a second chapter with this id";
        EXPECT_FALSE(c.chapter_name.empty());
        EXPECT_EQ(c.levelStart, expectedStart);
        ASSERT_FALSE(c.Quests.empty());
        EXPECT_EQ(c.levelEnd, c.Quests.back().level);
        expectedStart = c.levelEnd + 1;
        EXPECT_TRUE(InRange(static_cast<int>(c.bGType), 3));
    }
    EXPECT_EQ(expectedStart - 1, Configs::TotalLevel) << "the last chapter must end on the last level";
}

TEST_F(StoryContentTest, QuestsRiseThroughTheirChapterWithOneItemEach) {
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        int previous = c.levelStart - 1;
        std::set<std::string> items;
        for (const Quest& q : c.Quests) {
            SCOPED_TRACE("chapter " + c.id + ", quest " + q.questItemName);
            EXPECT_GT(q.level, previous);
            EXPECT_LE(q.level, c.levelEnd);
            previous = q.level;
            // The quest queries answer with the first quest of an item, so an item comes once per chapter.
            EXPECT_TRUE(items.insert(q.questItemName).second);
            EXPECT_FALSE(q.focusPart.empty());
            EXPECT_TRUE(InRange(static_cast<int>(q.toolType), 2));
            EXPECT_EQ(q.toolType == ToolType::None, q.tool_animation_name.empty());
            for (CharacterState s : {q.startState, q.poseState, q.reciveState, q.endState})
                EXPECT_TRUE(InRange(static_cast<int>(s), 11));
            EXPECT_FALSE(q.conversation_end.empty());
            ExpectLines(q.conversation_end, "closing line");
        }
    }
}

TEST_F(StoryContentTest, EveryQuestLevelCarriesItsItemAsItsOnlyQuestGoal) {
    for (const IChapter& entry : story->chapters)
        for (const Quest& q : entry.chapter.Quests) {
            SCOPED_TRACE("level " + std::to_string(q.level));
            const std::string address =
                "Assets/ZorvResources/Levels/Normal/Level " + std::to_string(q.level) + ".asset";
            auto task = engine::AssetSystem::LoadAsync<LevelEditor>(address);
            ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
            std::shared_ptr<LevelEditor> record = task.Result();
            int quests = 0;
            for (const MatchObjectData& goal : record->targetObject)
                if (goal.IsQuestObject) {
                    ++quests;
                    EXPECT_EQ(goal.icon, q.questItemName);
                }
            EXPECT_EQ(quests, 1);
            EXPECT_NE(assets->Catalog().Find("Assets/ZorvResources/ObjectPrefabs/Thumb/" + q.questItemName +
                                             ".png"),
                      nullptr)
                << "the delivery flies the item's thumbnail";
        }
}

TEST_F(StoryContentTest, DescriptionsIntrosAndRewardsAreComplete) {
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        ExpectAllLanguages(c.LanguageDescription, "description");
        for (bool isEnd : {false, true})
            EXPECT_NE(assets->Catalog().Find(Chapter::ThumbAddress(c.id, isEnd)), nullptr) << "card picture";
        EXPECT_FALSE(c.intro.conversations.empty());
        ExpectLines(c.intro.conversations, "intro line");
        // What each cinematic kind plays must be there; a help-her intro ends on its panel, with no lines.
        for (const ChapterTransition* t : {&c.intro, &c.outro}) {
            const ChapterTransitionType kind = t->chapterTransitionType;
            if (kind == ChapterTransitionType::Video_Intro || kind == ChapterTransitionType::Video_Outro ||
                kind == ChapterTransitionType::HelpHerVideo_Intro) {
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZORV_SOURCE_DIR) /
                                                             "assets/Videos" / (c.id + ".mp4")))
                    << "the chapter's video";
            }
            EXPECT_TRUE(kind != ChapterTransitionType::HelpHerVideo_Intro || c.intro.conversations.empty());
            // The help-her outro never plays; the skeleton kinds' templates are checked with the cinematics.
            EXPECT_NE(kind, ChapterTransitionType::HelpHerVideo_Outro);
        }
        EXPECT_NE(c.outro.chapterTransitionType, ChapterTransitionType::Video_Outro)
            << "no chapter-end video plays";
        ASSERT_FALSE(c.completeRewards.empty());
        for (const RewardItemData& r : c.completeRewards) {
            const bool known = std::any_of(EnumMembers(RewardType{}).begin(), EnumMembers(RewardType{}).end(),
                                           [&r](const auto& m) { return m.name == r.icon; });
            EXPECT_TRUE(known) << r.icon;
            EXPECT_GT(r.count, 0);
            EXPECT_EQ(r.contact == "s", r.icon == "InfinityLifeTime") << r.icon;
        }
    }
}

}  // namespace
