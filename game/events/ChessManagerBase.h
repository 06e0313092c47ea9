#pragma once
// The level chest and the star chest: a saved progress count under "ChessProcessCount" + the chest's name
// that fills toward the current step of the chest's reward track. Each add stores the count and clears the
// won level's pending flag in one write, so a stopped app neither drops nor repeats it. A full chest opens
// the chest reward popup; its claim resets the count (keeping the surplus), advances the track and records
// the step's rewards as owed in one write, so a claim is paid exactly once whenever the app stops.
// Plain members of the home flow; main thread only.
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/ChestRewardController.h"
#include "game/foundation/RewardThreshold.h"
#include "game/services/TrackingPlacement.h"

enum class ChessType { LevelChest = 0, StarChest = 1 };

const char* ChessTypeName(ChessType type);

class ChessManagerBase {
  public:
    explicit ChessManagerBase(ChessType type) : chessType(type) {}
    virtual ~ChessManagerBase();
    ChessManagerBase(const ChessManagerBase&) = delete;
    ChessManagerBase& operator=(const ChessManagerBase&) = delete;

    ChessType chessType;
    int maxProcessCount = 1;
    int processPerLevel = 1;
    RewardThresholdNode currentRewardThresholdNode;
    bool isCompleteTask = false;
    bool IsRewardHandled = true;
    // The chest on the home screen; each may be empty (the count and claims work without them).
    engine::Ref<ChestRewardController> chestRewardController;
    engine::Ref<engine::UiImage> img_procesBar;
    engine::Ref<engine::Text> txtProcess;

    // The step past a track's end: 20 points for 20 coins, again and again.
    static RewardThresholdNode BuiltInStep();

    std::string CountKey() const;
    int CurrentProcessCount() const;
    // The current step of the track under the chest's name, or the built-in step.
    void InitData(const RewardThreshold& rewardThreshold);
    // InitData with the chest's own track from the start-up data, and the bar and count shown at once.
    void GetCurretnLevelProcess();
    float GetFillBarProcess() const;
    bool IsChessProcesComplete() const { return CurrentProcessCount() >= maxProcessCount; }
    // Count = the surplus above the requirement, 0 when there is none.
    void ResetLevelProcess();

    // Opens the chest reward popup with the current step; IsRewardHandled goes false until the claim has
    // been processed. A popup that does not open logs and leaves the chest full for the next home start.
    virtual void ShowReward();

  protected:
    // After the claim's write: the wait before the home flow goes on.
    virtual int HandledDelayMs() const = 0;
    virtual TrackingPlacement Placement() const = 0;  // of the claim's coin event

    // The bar tweens to the stored count over 0.25 s and the text reads count/max.
    void ShowProcess();

  private:
    engine::Task<void> OpenRewardPopup();
    void Claim(const RewardThresholdNode& claimed);
    engine::Task<void> FinishClaim(int coins);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class LevelChessManager final : public ChessManagerBase {
  public:
    LevelChessManager() : ChessManagerBase(ChessType::LevelChest) {}
    // Counts the won level once: only while Configs::UpdateLevelChess is set, which it clears. The chest
    // hops and its bar moves; isCompleteTask is set when the chest is full.
    void UpdateLevelProcess();

  protected:
    int HandledDelayMs() const override { return 1000; }
    TrackingPlacement Placement() const override { return TrackingPlacement::level_chest; }
};

class StarChessManager final : public ChessManagerBase {
  public:
    StarChessManager() : ChessManagerBase(ChessType::StarChest) {}
    // Adds stars and clears the won level's pending stars (Configs::StarChess) in the same write.
    void UpdateStarChess(int stars);
    // Shows value against the requirement without storing it: the bar tweens there over 0.25 s.
    void FakeUpdateStarChess(int value);

  protected:
    int HandledDelayMs() const override { return 1500; }
    TrackingPlacement Placement() const override { return TrackingPlacement::star_chest; }
};
