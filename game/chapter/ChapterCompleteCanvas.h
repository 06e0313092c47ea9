#pragma once
// The chapter-complete popup: the finished chapter's picture grows in under its banner, and a tap anywhere
// hands the chapter's rewards to the reward popup, whose claim moves the story on. Opened by address when
// the home flow finds the current chapter finished; releases itself once it has handed over.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/RewardItemData.h"

class ChapterCompleteCanvas : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/ChapterTransition/ChapterComplete_Canvas.prefab";

    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::UiImage> imgCircle;
    engine::Ref<engine::Transform> CirclePopup;
    engine::Ref<engine::Transform> banner;
    engine::Ref<engine::CanvasGroup> tapToReward;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<RewardItemData> rewardItems;

    // Loads the current chapter's finished picture and reveals the popup; completes once the tap area is
    // ready, about 2.2 s in. A missing picture fails it before anything shows.
    engine::Task<void> InitDataAndShow(std::vector<RewardItemData> items);
    void ClaimClick();
    void ClaimDone();
    bool IsClaimable() const;

    // What the reward popup's claim runs, inside the batch that records the rewards as owed: the chapter
    // counts as finished in that same write, so a stop can neither lose nor repeat it.
    static void OnRewardClaimed(const std::vector<RewardItemData>& rewards);

    // The template, and the story's hand-off to it.
    static void RegisterPrefab();

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    bool isClaim = false;
};
