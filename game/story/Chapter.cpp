/*
 * Answers which quest is active, next or previous by comparing the saved level index with the
 * ascending quest levels, and keeps the intro's shown mark in the preferences. With level index 4
 * and quests at levels 3, 5 and 8, the active quest is 5, the next 8 and the previous 3, before
 * any mapping to the first quest of the same item.
 */
#include "game/story/Chapter.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

namespace {

// Callers always ask on the current chapter, so the queries read its list whatever chapter they are on.
const std::vector<Quest>& QuestsOfCurrent(const Chapter& asked) {
    // With a manager present but no valid current chapter, GetCurrentChapter throws, and so does
    // the quest query.
    StoriesManager* story = StoriesManager::Instance.Get();
    return story ? story->GetCurrentChapter().Quests : asked.Quests;
}

const Quest* FirstOfItem(const std::vector<Quest>& quests, const Quest& q) {
    for (const Quest& other : quests)
        if (other.questItemName == q.questItemName) return &other;
    // Reached only for a quest from outside the list; one taken from the list finds at least
    // itself.
    return &q;
}

}  // namespace

const Quest* Chapter::GetActiveQuest() const {
    const int levelIndex = Configs::LevelIndex;
    for (const Quest& q : QuestsOfCurrent(*this))
        if (q.level - 1 >= levelIndex) return &q;
    return nullptr;
}

const Quest* Chapter::GetNextQuest() const {
    const int levelIndex = Configs::LevelIndex;
    const std::vector<Quest>& quests = QuestsOfCurrent(*this);
    for (const Quest& q : quests)
        if (q.level - 1 > levelIndex) return FirstOfItem(quests, q);
    return nullptr;
}

const Quest* Chapter::GetPreviousQuest() const {
    const int levelIndex = Configs::LevelIndex;
    const std::vector<Quest>& quests = QuestsOfCurrent(*this);
    const Quest* walked = nullptr;
    for (const Quest& q : quests) {
        // Stopping at the first unearned quest relies on the ascending order; a lower level placed
        // later would be missed.
        if (q.level - 1 >= levelIndex) break;
        walked = &q;
    }
    return walked ? FirstOfItem(quests, *walked) : nullptr;
}

std::string Chapter::IntroDoneKey() const {
    // Changing a chapter's levelStart or id changes this key, so a stored mark is no longer found.
    return "chapter_" + std::to_string(levelStart) + "_intro" + id;
}

// levelStart is 1-based and the level index 0-based: the intro of a chapter entered mid-way counts as shown.
bool Chapter::isShowIntroDone() const {
    // With levelStart 5, the key still decides at level index 5; from 6 on it is ignored, even if
    // it holds 0.
    if (levelStart < Configs::LevelIndex) return true;
    return engine::Prefs::GetInt(IntroDoneKey(), 0) == 1;
}

void Chapter::isShowIntroDone(bool value) const {
    engine::Prefs::SetInt(IntroDoneKey(), value ? 1 : 0);
}

std::string Chapter::ThumbAddress(const std::string& index, bool isEnd) {
    return "Assets/ZorvResources/Stories/Thumb/thumb_chapter_" + index + (isEnd ? "_end.jpg" : ".jpg");
}

// The address part is taken by value because the coroutine may still need it after the caller's
// string is gone.
engine::Task<std::shared_ptr<engine::Sprite>> Chapter::GetThumbSprite(std::string index, bool isEnd) {
    co_return co_await AddressablesManager::Load<engine::Sprite>(ThumbAddress(index, isEnd));
}
