#pragma once
// The level chest and the star chest: a saved progress count under "ChessProcessCount" + the chest's name.
// Each add stores the count and clears the won level's pending flag in one write, so a stopped app neither
// drops nor repeats it. The reward of a full chest and its popup are not in the game yet: no chest is full
// and a reward is handled at once.
#include <string>

enum class ChessType { LevelChest = 0, StarChest = 1 };

const char* ChessTypeName(ChessType type);

class ChessManagerBase {
  public:
    explicit ChessManagerBase(ChessType type) : type(type) {}
    virtual ~ChessManagerBase() = default;

    bool IsRewardHandled = true;

    std::string CountKey() const;
    int CurrentProcessCount() const;
    bool isCompleteTask() const { return false; }
    float GetFillBarProcess() const { return 0.0f; }
    virtual void ShowReward() { IsRewardHandled = true; }

  protected:
    ChessType type;
};

class LevelChessManager final : public ChessManagerBase {
  public:
    LevelChessManager() : ChessManagerBase(ChessType::LevelChest) {}
    // Counts the won level once: only while Configs::UpdateLevelChess is set, which it clears.
    void UpdateLevelProcess();
};

class StarChessManager final : public ChessManagerBase {
  public:
    StarChessManager() : ChessManagerBase(ChessType::StarChest) {}
    // Adds stars and clears the won level's pending stars (Configs::StarChess) in the same write.
    void UpdateStarChess(int stars);
};
