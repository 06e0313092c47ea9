#pragma once
// One story chapter as authored: its level range, its quests, how it opens and closes and what finishing it
// pays. A plain value read from the chapter data; the quest queries answer from the saved level index.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task/Task.h"
#include "game/foundation/BGType.h"
#include "game/foundation/RewardItemData.h"
#include "game/foundation/ZqLanguage.h"
#include "game/story/ChapterTransition.h"
#include "game/story/Quest.h"

namespace engine {
class Sprite;
}

struct Chapter {
    int chapterIndex = 0;      // position in the story, numbered at start whatever the data say
    std::string id;            // [A-Za-z0-9_]: part of the chapter's asset addresses and its intro key
    std::string chapter_name;  // the analytics "story" value
    BGType bGType = BGType::Grass;
    ZqLanguage LanguageDescription;
    int levelStart = 1;  // 1-based, inclusive
    int levelEnd = 1;    // 1-based, inclusive
    ChapterTransition intro;
    ChapterTransition outro;
    std::vector<Quest> Quests;  // ascending level order
    std::vector<RewardItemData> completeRewards;

    // --- quest queries: on the current chapter's quests (this chapter's own without a story manager)
    // The first quest not yet earned (level - 1 >= LevelIndex); null when the chapter is finished.
    const Quest* GetActiveQuest() const;
    // The first quest after the level being played (level - 1 > LevelIndex), as the first quest of its item.
    const Quest* GetNextQuest() const;
    // The last quest already earned, as the first quest of its item; null before the first is earned.
    const Quest* GetPreviousQuest() const;

    // --- intro: done once its key holds 1, or once the level index has passed levelStart
    bool isShowIntroDone() const;
    void isShowIntroDone(bool value) const;
    // "chapter_" + levelStart + "_intro" + id
    std::string IntroDoneKey() const;

    // The card picture of the chapter with that id; isEnd: the finished one. A missing file fails the load.
    static engine::Task<std::shared_ptr<engine::Sprite>> GetThumbSprite(std::string index, bool isEnd);
    static std::string ThumbAddress(const std::string& index, bool isEnd);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Chapter, chapterIndex, id, chapter_name, bGType,
                                                LanguageDescription, levelStart, levelEnd, intro, outro,
                                                Quests, completeRewards)
