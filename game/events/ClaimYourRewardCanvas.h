#pragma once
// The claim popup of the home scene: shows a list of rewards (one cell per track step or reward entry, or
// a cell that lives elsewhere), waits for the claim, then claims the cells a little apart, each credited
// when its flight lands, sends the coin event of its placement, runs the caller's done callback and
// releases itself. The caller loads it, calls one Init, then Show. A component on the popup's root.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/events/YourRewardItem.h"
#include "game/foundation/RewardThreshold.h"
#include "game/services/TrackingPlacement.h"

class ClaimYourRewardCanvas : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/ClaimYourRewardCanvas/ClaimYourRewardCanvas.prefab";

    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::Transform> itemContainer;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::CanvasGroup> btnClaim;
    engine::Ref<engine::GameObject> vfxBombExplosion;
    engine::Ref<engine::CanvasGroup> titleContainer;
    engine::Ref<YourRewardItem> singleItem;
    TrackingPlacement trackingPlacement = TrackingPlacement::unknown;
    std::function<void()> onClaimDone;

    // One cell per step (its first reward; the step's id is the cell's index); a single step's cell shows
    // at scale 2.
    void Init(const std::vector<RewardThresholdNode>& rewardNode, std::function<void()> _OnClaimDone,
              TrackingPlacement placement);
    // One cell at scale 1; an empty callback keeps the previous one.
    void Init(const RewardThresholdNode& rewardNode, std::function<void()> _onClaimDone,
              TrackingPlacement placement);
    // One cell per entry (index -1), filled one after the other; stops at an entry naming no reward type.
    engine::Task<void> Init(std::vector<RewardItemData> rewardItemData, std::function<void()> _OnClaimDone,
                            TrackingPlacement placement);
    void InitSingleReward(YourRewardItem& _yourRewardItem, std::function<void()> _OnClaimDone,
                          TrackingPlacement placement);
    // delaytime (seconds) delays the title.
    engine::Task<void> Show(float delaytime);
    void Claim();
    void PlayVFX();

    static void RegisterPrefab();

  protected:
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    YourRewardItem& AddCell();
    void LayOut();
    engine::Task<void> RunClaim();
    bool claimed = false;
};
