/*
 * Moves each chest through filling, claiming and carrying the surplus over, with the count kept in
 * Prefs and read back for each use. An add stores the count and clears its pending value in
 * Configs in one batch, then ShowProcess animates to the stored number. ShowReward reloads the
 * step and starts a coroutine that opens the popup with a claim callback. That callback resets the
 * count, advances the track and starts FinishClaim, which raises IsRewardHandled again after a
 * delay. The manager is a plain object that can go away during these waits, so the coroutines
 * share its alive flag.
 */
#include "game/events/ChessManagerBase.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/UiTweens.h"
#include "game/events/ChessRewardManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DataController.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"

const char* ChessTypeName(ChessType type) {
    return type == ChessType::LevelChest ? "LevelChest" : "StarChest";
}

// Coroutines and the claim callback hold their own shared_ptr to this flag, so it can still be
// read once the manager is gone.
ChessManagerBase::~ChessManagerBase() {
    *alive = false;
}

RewardThresholdNode ChessManagerBase::BuiltInStep() {
    return {0, 20, {{"Gold", 20}}};
}

std::string ChessManagerBase::CountKey() const {
    return std::string("ChessProcessCount") + ChessTypeName(chessType);
}

int ChessManagerBase::CurrentProcessCount() const {
    return engine::Prefs::GetInt(CountKey(), 0);
}

void ChessManagerBase::InitData(const RewardThreshold& rewardThreshold) {
    const RewardThresholdNode* step = rewardThreshold.GetCurrentRewardNode(ChessTypeName(chessType));
    // The node is copied because GetCurretnLevelProcess may pass a temporary track that ends with
    // the call.
    currentRewardThresholdNode = step ? *step : BuiltInStep();
    maxProcessCount = currentRewardThresholdNode.requiredThreshold;
}

void ChessManagerBase::GetCurretnLevelProcess() {
    if (DataController* data = DataController::Instance.Get())
        InitData(chessType == ChessType::LevelChest ? data->rewardThresholdLevelChest
                                                    : data->rewardThresholdStarChest);
    else
        InitData(RewardThreshold{chessType == ChessType::LevelChest
                                     ? LocalDataManager::BuiltInLevelChest().rewardThresholdNode
                                     : LocalDataManager::BuiltInStarChest().rewardThresholdNode});
    // The bar is capped but the text is not: a count of 23 against 20 shows a full bar and
    // "23/20".
    if (engine::UiImage* bar = img_procesBar.Get()) bar->SetFillAmount(std::min(1.0f, GetFillBarProcess()));
    if (engine::Text* text = txtProcess.Get())
        text->SetText(std::to_string(CurrentProcessCount()) + "/" + std::to_string(maxProcessCount));
}

// Uses maxProcessCount as the last InitData left it, so the step has to be loaded first; until
// then it is 1.
void ChessManagerBase::ShowProcess() {
    if (engine::UiImage* bar = img_procesBar.Get())
        engine::UiTweens::FillAmount(*bar, std::min(1.0f, GetFillBarProcess()), 0.25f);
    if (engine::Text* text = txtProcess.Get())
        text->SetText(std::to_string(CurrentProcessCount()) + "/" + std::to_string(maxProcessCount));
    if (ChestRewardController* chest = chestRewardController.Get()) chest->JumpStarChest(true);
}

float ChessManagerBase::GetFillBarProcess() const {
    // The casts keep the fraction: 5 of 20 gives 0.25 where integer division would give 0. The
    // result passes 1 on an overfull chest, so callers cap it.
    return static_cast<float>(CurrentProcessCount()) / static_cast<float>(maxProcessCount);
}

void ChessManagerBase::ResetLevelProcess() {
    const int count = CurrentProcessCount();
    // With a requirement of 20, a count of 23 leaves 3 and a count of 20 leaves 0.
    engine::Prefs::SetInt(CountKey(), count > maxProcessCount ? count - maxProcessCount : 0);
}

void ChessManagerBase::ShowReward() {
    // Lowered before the coroutine starts, so a caller that looks right after this call already
    // sees the reward as pending.
    IsRewardHandled = false;
    GetCurretnLevelProcess();
    OpenRewardPopup().Forget();
}

engine::Task<void> ChessManagerBase::OpenRewardPopup() {
    std::shared_ptr<bool> live = alive;
    // A copy, so the claim pays the step that was shown even if the member is reloaded while the
    // popup is up.
    const RewardThresholdNode step = currentRewardThresholdNode;
    bool opened = false;
    try {
        if (ChestRewardController* chest = chestRewardController.Get()) {
            engine::Task<> opening = chest->ShowBoxChest({});
            co_await opening;
            if (!*live) co_return;
        }
        if (UiManager* ui = UiManager::instance.Get()) {
            std::function<void()> claim = [this, live, step] {
                if (*live) Claim(step);
            };
            // Made outside the co_await: g++ 12 frees temporaries of a co_await expression twice.
            engine::Task<> show = ui->ShowChestReward<ChessRewardManager>(step, std::move(claim));
            co_await show;
            // Success is judged by finding the component in the scene. An exception leaves opened
            // false and takes the same recovery path below.
            opened = engine::FindObjectOfType<ChessRewardManager>() != nullptr;
        }
    } catch (const std::exception& e) {
        engine::Log::Format("{}: the chest reward popup failed: {}", ChessTypeName(chessType), e.what());
    }
    // With the popup open, IsRewardHandled stays false until FinishClaim raises it.
    if (!*live || opened) co_return;
    engine::Log::Format("{}: the chest reward popup did not open; the chest stays full for the next visit",
                        ChessTypeName(chessType));
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (ChestRewardController* chest = chestRewardController.Get()) chest->ResetIcon().Forget();
    IsRewardHandled = true;
}

// Runs inside the popup's claim write, before any reward is granted.
void ChessManagerBase::Claim(const RewardThresholdNode& claimed) {
    if (ChestRewardController* chest = chestRewardController.Get()) chest->ResetIcon().Forget();
    isCompleteTask = false;
    // The order matters: the reset subtracts the claimed step's requirement, which the reload two
    // lines down replaces with the next step's.
    ResetLevelProcess();
    RewardThreshold::Add1ToCurrentRewardNode(ChessTypeName(chessType));
    GetCurretnLevelProcess();
    FinishClaim(claimed.TotalGoldReward()).Forget();
}

engine::Task<void> ChessManagerBase::FinishClaim(int coins) {
    std::shared_ptr<bool> live = alive;
    // Captures values only, with Placement() called now, so the closure never reaches back into
    // the manager.
    auto logCoins = [coins, placement = Placement()] {
        if (coins <= 0) return;
        EventData_SourceSink record;  // level and lives of now
        record.Type = "coin";
        record.Amount = coins;
        record.Placement = placement;
        LogEventTracking::TrackEvent_source(record);
    };
    // The level chest logs before the wait, the star chest after it and only if the manager still
    // exists.
    if (chessType == ChessType::LevelChest) logCoins();
    co_await engine::Delay(HandledDelayMs());
    if (!*live) co_return;
    IsRewardHandled = true;
    if (chessType == ChessType::StarChest) logCoins();
}

void LevelChessManager::UpdateLevelProcess() {
    if (!Configs::UpdateLevelChess) return;
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(CountKey(), CurrentProcessCount() + processPerLevel);
    Configs::UpdateLevelChess = false;
    (void)batch.Commit();
    ShowProcess();
    if (IsChessProcesComplete()) isCompleteTask = true;
}

void StarChessManager::UpdateStarChess(int stars) {
    if (stars <= 0) return;
    processPerLevel = stars;
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(CountKey(), CurrentProcessCount() + processPerLevel);
    Configs::StarChess = 0;
    (void)batch.Commit();
    // Unlike the level chest, isCompleteTask is not set here; a full star chest shows only through
    // IsChessProcesComplete.
    ShowProcess();
}

// Since nothing is stored, the next ShowProcess moves the bar from here to the saved count.
void StarChessManager::FakeUpdateStarChess(int value) {
    if (engine::UiImage* bar = img_procesBar.Get())
        engine::UiTweens::FillAmount(*bar, std::min(1.0f, static_cast<float>(value) / maxProcessCount),
                                     0.25f);
    if (engine::Text* text = txtProcess.Get())
        text->SetText(std::to_string(value) + "/" + std::to_string(maxProcessCount));
}
