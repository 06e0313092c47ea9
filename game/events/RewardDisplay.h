#pragma once
// One reward cell of the chest reward popup: it flies out of the opened chest to its slot with its icon
// and count, and at the claim grants its reward through RewardItemBase (coins fly to the header first).
// A component on the cell's object, under the popup.
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/RewardItemBase.h"

class RewardDisplay : public RewardItemBase {
  public:
    engine::Ref<engine::UiImage> rewardIcon;
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::GameObject> vfxTrail;
    engine::Ref<engine::GameObject> vfxGlow;
    RewardType rewardType = RewardType::None;
    int rewardCount = 0;
    std::string contact;

    // Fills the cell and flies it to pos (anchored, canvas units) over 0.75 s. An icon that cannot be
    // loaded fails the task with the loader's error; the cell keeps its count.
    engine::Task<void> InitAndShow(RewardType _rewardType, int _rewardCount, engine::Vector3 pos,
                                   std::string contact);
    // The claim: landed runs inside the preference batch that credits the reward.
    engine::Task<void> Reward(std::function<void()> landed);

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
