#pragma once
// Makes the chapter data assets from the hand-written story source (tools/story/sources/story.json): each
// chapter's range runs from the level after the previous chapter's last quest to its own last quest, so the
// ranges cover the road without gaps by construction; names of moods, tools and backgrounds become the
// records' numbers; speakers become their picture addresses. The level generator reads the same source
// for the levels that carry a quest goal.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

class StoryGenerator {
  public:
    // Parsed once from the source file; throws std::runtime_error when it is missing or malformed.
    static const nlohmann::ordered_json& Source();
    static int ChapterCount();
    // "01.json": file-name order is story order.
    static std::string FileName(int chapter);
    // The data asset {"chapter": {...}} of the chapter at 0-based position, fields in declaration order.
    static nlohmann::ordered_json Make(int chapter);
    static std::string Text(int chapter);
    // The chapter scene's layout {"id", "sky", "ground", "objects": [...]}: one story object per quest, named
    // by its focusPart, on the scene's spots in quest order.
    static nlohmann::ordered_json Scene(int chapter);
    static std::string SceneText(int chapter);
    // 0-based level index -> the quest item that level's win earns.
    static const std::map<int, std::string>& QuestItemsByLevelIndex();
    static std::string SpeakerSprite(const std::string& speaker);
};
