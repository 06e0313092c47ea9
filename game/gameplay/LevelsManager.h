#pragma once
// Keeps a window of level records loaded (the current level and the four after it) for the home screen and
// the pre-level popup, and answers their questions: is a level hard, does it carry rewards, which quest item
// does it deliver. A scene manager reached through Instance(); queries for a level outside the window answer
// as for one not loaded.
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "game/foundation/LevelEditor.h"
#include "game/foundation/Singleton.h"

class LevelsManager final : public Singleton<LevelsManager> {
  public:
    // The folder of the level records under "Assets/ZorvResources/Levels/".
    static inline std::string contentVariant = "Normal";

    std::vector<LevelEditor> levels;  // the window: copies, levelIndex set to the index loaded for
    std::vector<CharacterItemInLevel> characterItemInLevels;
    int totalLevelLoad = 5;

    // "Assets/ZorvResources/Levels/<variant>/Level <index + 1>.asset".
    static std::string LevelAddress(int levelIndex);

    // Appends what it loads, stops quietly at the first record that fails, then drops the records below
    // startIndex and rebuilds the quest index.
    engine::Task<void> LoadLevels(int startIndex);
    bool CheckContain(const LevelEditor& levelEditor) const;
    const LevelEditor* GetLevelEditor(int levelIndex) const;
    int GetTotalLevels() const;
    bool IsLevelHasReward(int levelIndex) const;
    const std::vector<RewardItemData>* GetRewardOfLevel(int levelIndex) const;
    // The quest item this level delivers to the active quest of the current chapter; none when the level is
    // not the active quest's, is not loaded, or carries no quest goal of that item.
    std::optional<std::string> GetItemRewardOfLevel(int levelIndex) const;
    bool IsHardLevel(int index) const;
    bool IsOutOfLevel() const;
    // The first window load has ended (with whatever it could load).
    bool IsWindowLoaded() const { return windowLoaded; }
    int GetCurrentQuestRequilevel(const std::string& questItemName) const;
    void InitCharacterItemInLevel();

  protected:
    void Start() override;

  private:
    engine::Task<void> StartAfterChapters();
    bool windowLoaded = false;
};
