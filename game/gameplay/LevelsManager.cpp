/*
 * Loads a run of consecutive level records and answers lookups from it. Start waits for the story
 * chapters, then LoadLevels fills levels from the current index and ends by rebuilding
 * characterItemInLevels, the list of levels that carry quest items. The queries read those two
 * lists without loading anything. Pointers they return lead into levels, so they hold only until
 * the next LoadLevels adds or erases records.
 */
#include "game/gameplay/LevelsManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

std::string LevelsManager::LevelAddress(int levelIndex) {
    return "Assets/ZorvResources/Levels/" + contentVariant + "/Level " + std::to_string(levelIndex + 1) +
           ".asset";
}

void LevelsManager::Start() {
    StartAfterChapters().Forget();
}

// The quest index of the window answers for the current chapter, so the chapters settle first.
engine::Task<void> LevelsManager::StartAfterChapters() {
    engine::Ref<LevelsManager> self(this);
    if (StoriesManager* story = StoriesManager::Instance.Get()) co_await story->InitChapters();
    if (!self) co_return;
    co_await LoadLevels(Configs::LevelIndex);
}

// Moving the start from 7 to 8 with five levels to load requests 8 to 12, adds only 12 and drops
// 7. Near the end the window shrinks: with 10 levels in total, a start at 7 loads 7, 8 and 9.
engine::Task<void> LevelsManager::LoadLevels(int startIndex) {
    engine::Ref<LevelsManager> self(this);
    for (int i = 0; i < totalLevelLoad && startIndex + i < static_cast<int>(Configs::TotalLevel); ++i) {
        std::shared_ptr<LevelEditor> loaded;
        try {
            loaded = co_await AddressablesManager::Load<LevelEditor>(LevelAddress(startIndex + i));
        } catch (const std::exception&) {
            // Logged by the loader; the window keeps what it has.
        }
        if (!self) co_return;
        if (!loaded) break;
        // The copy lets the asset be released at once; its levelIndex must be set before
        // CheckContain, which compares nothing else.
        LevelEditor copy = *loaded;
        AddressablesManager::ReleaseAsset(loaded);
        copy.levelIndex = startIndex + i;
        if (!CheckContain(copy)) levels.push_back(std::move(copy));
    }
    // Running backwards keeps the indices still to be visited valid while records are erased.
    for (int k = static_cast<int>(levels.size()) - 1; k >= 0; --k)
        if (levels[static_cast<std::size_t>(k)].levelIndex < startIndex) levels.erase(levels.begin() + k);
    InitCharacterItemInLevel();
    windowLoaded = true;
}

bool LevelsManager::CheckContain(const LevelEditor& levelEditor) const {
    return GetLevelEditor(levelEditor.levelIndex) != nullptr;
}

const LevelEditor* LevelsManager::GetLevelEditor(int levelIndex) const {
    for (const LevelEditor& l : levels)
        if (l.levelIndex == levelIndex) return &l;
    return nullptr;
}

int LevelsManager::GetTotalLevels() const {
    return Configs::TotalLevel;
}

bool LevelsManager::IsLevelHasReward(int levelIndex) const {
    const LevelEditor* l = GetLevelEditor(levelIndex);
    return l && !l->rewardItems.empty();
}

const std::vector<RewardItemData>* LevelsManager::GetRewardOfLevel(int levelIndex) const {
    const LevelEditor* l = GetLevelEditor(levelIndex);
    return l ? &l->rewardItems : nullptr;
}

std::optional<std::string> LevelsManager::GetItemRewardOfLevel(int levelIndex) const {
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) return std::nullopt;
    const Quest* active = story->GetCurrentChapter().GetActiveQuest();
    if (!active) return std::nullopt;
    const LevelEditor* record = GetLevelEditor(levelIndex);
    if (!record) return std::nullopt;
    // An item is indexed under one level, the first in the window to carry it, so a later level
    // with the same item yields nothing here.
    const bool indexed =
        std::any_of(characterItemInLevels.begin(), characterItemInLevels.end(),
                    [levelIndex](const CharacterItemInLevel& c) { return c.levelIndex == levelIndex; });
    // Quest levels count from 1: with Configs::LevelIndex at 11 the active quest must be at level
    // 12.
    for (const MatchObjectData& entry : record->targetObject)
        if (entry.IsQuestObject && active->level == Configs::LevelIndex + 1 &&
            entry.typeOfObject() == active->questItemName && indexed)
            return entry.typeOfObject();
    return std::nullopt;
}

bool LevelsManager::IsHardLevel(int index) const {
    const LevelEditor* l = GetLevelEditor(index);
    return l && l->isHard;
}

bool LevelsManager::IsOutOfLevel() const {
    return Configs::LevelIndex >= Configs::TotalLevel;
}

int LevelsManager::GetCurrentQuestRequilevel(const std::string& questItemName) const {
    for (const CharacterItemInLevel& c : characterItemInLevels)
        if (c.questItemName == questItemName) return c.levelIndex;
    return -1;
}

void LevelsManager::InitCharacterItemInLevel() {
    characterItemInLevels.clear();
    for (const LevelEditor& l : levels) {
        auto quest = std::find_if(l.targetObject.begin(), l.targetObject.end(),
                                  [](const MatchObjectData& d) { return d.IsQuestObject; });
        if (quest == l.targetObject.end()) continue;
        const std::string& name = quest->typeOfObject();
        // The list under construction is its own duplicate check: if levels 7 and 9 both ask for
        // the same item, only 7 is entered.
        if (GetCurrentQuestRequilevel(name) != -1) continue;
        characterItemInLevels.push_back({l.levelIndex, name});
    }
}
