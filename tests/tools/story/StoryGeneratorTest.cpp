// The story generator reproduces the committed chapter assets byte for byte, and the level generator gives
// exactly the story's quest levels their item as a quest goal.
#include "tools/story/StoryGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/levels/LevelGenerator.h"
#include "tools/story/ChapterThumbnails.h"

namespace fs = std::filesystem;

namespace {

const fs::path chapterFolder = fs::path(ZORV_SOURCE_DIR) / "assets/Resources/Stories/Chapters";
const fs::path sceneFolder = fs::path(ZORV_SOURCE_DIR) / "assets/Resources/Stories/Scenes";

// A file that cannot be opened reads as an empty string, so the callers assert that it exists
// first. Binary mode keeps line endings as they are, which an exact comparison needs.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(StoryGenerator, RegeneratesTheCommittedChaptersExactly) {
    // With no chapters the loop below would run zero times and prove nothing.
    ASSERT_GT(StoryGenerator::ChapterCount(), 0);
    for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
        SCOPED_TRACE(StoryGenerator::FileName(c));
        fs::path file = chapterFolder / StoryGenerator::FileName(c);
        ASSERT_TRUE(fs::exists(file)) << "run zorv_story_generator and commit its output";
        EXPECT_EQ(ReadFile(file), StoryGenerator::Text(c));
    }
    std::size_t files = 0;
    // The comparison adds 1 for a .json file and 0 for anything else. The loop above found a file
    // for every chapter, so a higher count means a file that no chapter makes.
    for (const auto& e : fs::directory_iterator(chapterFolder)) files += e.path().extension() == ".json";
    EXPECT_EQ(files, static_cast<std::size_t>(StoryGenerator::ChapterCount()))
        << "a stale chapter is left over";
}

TEST(StoryGenerator, RepaintsTheCommittedCardPicturesExactly) {
    const fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources";
    for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
        const auto layout = StoryGenerator::Scene(c);
        for (bool finished : {false, true}) {
            const fs::path file = assets / "Stories/Thumb" /
                                  ChapterThumbnails::FileName(layout.at("id").get<std::string>(), finished);
            SCOPED_TRACE(file.string());
            ASSERT_TRUE(fs::exists(file)) << "run zorv_story_generator and commit its output";
            // The object thumbnails are an input beside the scene layout, so a changed thumbnail
            // can call for new card pictures even when the story stays the same.
            const auto painted =
                ChapterThumbnails::Paint(layout, (assets / "ObjectPrefabs/Thumb").string(), finished);
            EXPECT_EQ(ReadFile(file), std::string(painted.begin(), painted.end()));
        }
    }
}

TEST(StoryGenerator, EachChapterStartsAfterThePreviousOnesLastQuest) {
    // Carries the first level each chapter must have, counted from 1. A chapter whose levelEnd is
    // 12 makes the next one start at 13, so neither a gap nor an overlap gets through.
    int expectedStart = 1;
    for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
        const auto chapter = StoryGenerator::Make(c).at("chapter");
        EXPECT_EQ(chapter.at("levelStart").get<int>(), expectedStart) << "chapter " << c + 1;
        // The range must close on the last quest's level, which also requires at least one quest,
        // listed with the highest level at the end.
        EXPECT_EQ(chapter.at("levelEnd"), chapter.at("Quests").back().at("level"));
        expectedStart = chapter.at("levelEnd").get<int>() + 1;
    }
}

TEST(StoryGenerator, OnlyQuestLevelsCarryAQuestGoalOfTheirItem) {
    // The map's keys are level indexes counted from 0, while the trace prints numbers from 1: key
    // 4 shows up as level 5.
    const auto& items = StoryGenerator::QuestItemsByLevelIndex();
    for (int index = 0; index < LevelGenerator::LevelCount; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        int questGoals = 0;
        int sameType = 0;
        const auto it = items.find(index);
        const auto level = LevelGenerator::Make(index);
        // Both lists are scanned because the item could slip in as filler as well as a goal.
        // Special objects stay out of the count.
        for (const char* list : {"targetObject", "trashObjects"})
            for (const auto& e : level.at(list)) {
                questGoals += e.at("IsQuestObject").get<bool>();
                if (it != items.end() && e.at("icon") == it->second) ++sameType;
            }
        // A quest level has exactly one flagged entry over both lists, and other levels have none.
        EXPECT_EQ(questGoals, it == items.end() ? 0 : 1);
        if (it != items.end()) {
            // The one match allowed is the quest goal itself. LevelGenerator::Make erases the item
            // from its pool before drawing goals and filler; without that step a second entry
            // could appear and the count would be 2.
            EXPECT_EQ(sameType, 1) << it->second << " also comes as a plain goal or filler";
        }
    }
}
