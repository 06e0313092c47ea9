#pragma once
// The chest reward popup: up to six reward cells fly out of the opened chest (the home chest, which stands
// above the popup while it is open) to their slots; one claim
// runs the caller's callback and records the shown rewards as owed in one write, then grants the cells a
// few tens of milliseconds apart, each credited (and struck from the record) when its flight lands. The
// popup releases itself about 3.5 s after the claim; grants still in flight run on without it. A component
// on the popup's root; main thread only.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"
#include "game/events/RewardDisplay.h"
#include "game/foundation/RewardItemData.h"
#include "game/services/TrackingPlacement.h"

class ChessRewardManager : public engine::Component {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/RewardPopUp/ChessRewardCanvas.prefab";

    engine::Ref<engine::UiImage> mask;
    engine::Ref<engine::GameObject> chestDialog;
    engine::Ref<engine::GameObject> btnClaim;
    std::vector<engine::Ref<RewardDisplay>> rewardDisplays;
    engine::Vector2 oneRewardPos{0, 210};
    std::array<engine::Vector2, 6> rewardsFlysPos{
        {{185, 70}, {-185, 70}, {-10, 204}, {183, 300}, {-183, 300}, {-10, 380}}};
    int timeDelayToShowReward = 1200;  // ms from the popup's start to the rewards' fly-out
    int totalReward = 0;
    std::function<void()> OnClaimClick;
    TrackingPlacement trackingPlacement = TrackingPlacement::unknown;
    bool isClaim = false;

    // Started by the popup loader and not awaited. A type name that is no reward type stops the showing
    // at that entry (logged): the claim button never shows. Entries beyond the cells are not shown.
    void ShowRewardChess(std::vector<RewardItemData> rewardItemDatas, std::function<void()> action);
    void ClaimClick();
    // Whether the claim button is up, for the home flow's tests and the debug panel.
    bool IsClaimable() const;

    // Under the chest reward's address and the seventh check-in day's.
    static void RegisterPrefab();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    static std::unique_ptr<engine::GameObject> BuildTemplate();
    engine::Task<void> ShowRewards(std::vector<RewardItemData> entries);
    engine::Task<void> Claim();
};
