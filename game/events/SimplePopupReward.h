#pragma once
// The reward popup of scenes without the home screen's landing points: each step's first reward is shown
// in a cell and granted at once as the cell fills; the player closes it. A component beside the popup's
// PopUpAnimation.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/events/YourRewardItem.h"
#include "game/foundation/RewardThreshold.h"

class SimplePopupReward : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/SimplePopup/SimplePopupRewardCanvas.prefab";

    std::vector<engine::Ref<YourRewardItem>> rewardItems;  // hidden until used

    // Started, not awaited, by the caller. Steps beyond the cells are granted without a cell (logged).
    engine::Task<void> Init(std::vector<RewardThresholdNode> rewardNode);

    static void RegisterPrefab();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
