#include "game/gameplay/LevelsManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"

std::string LevelsManager::LevelAddress(int levelIndex) {
    return "Assets/ZorvResources/Levels/" + contentVariant + "/Level " + std::to_string(levelIndex + 1) +
           ".asset";
}

void LevelsManager::Start() {
    // The chapters settle before the window loads once the story exists; until then the window loads at once.
    LoadLevels(Configs::LevelIndex).Forget();
}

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
        LevelEditor copy = *loaded;
        AddressablesManager::ReleaseAsset(loaded);
        copy.levelIndex = startIndex + i;
        if (!CheckContain(copy)) levels.push_back(std::move(copy));
    }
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

std::optional<std::string> LevelsManager::GetItemRewardOfLevel(int) const {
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
        if (GetCurrentQuestRequilevel(name) != -1) continue;
        characterItemInLevels.push_back({l.levelIndex, name});
    }
}
