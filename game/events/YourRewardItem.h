#pragma once
// A reward cell of the claim popups: filled from a reward's type name, count and contact, then claimed
// with the animated grant (coins fly to the header first) or granted at once. A claimed cell with an index
// marks its crown-track step claimed ("node_key" + index) in the same write as its reward. A component on
// the cell's object.
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/RewardItemBase.h"

class YourRewardItem : public RewardItemBase {
  public:
    int index = -1;  // -1: no crown-track step
    engine::Ref<engine::UiImage> imgIcon;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> txtCount;
    RewardType rewardType = RewardType::None;
    int rewardCount = 0;
    std::string contact;
    bool isMenuCrownIconGift = false;  // the crown widget's gift icon: a Gold claim hides the whole cell

    // Fails with std::invalid_argument (after index, count and contact are stored) for a type name that is
    // not a reward type, letter case included; the cell then keeps None and its claim grants nothing.
    engine::Task<void> Init(int _index, std::string _rewardType, int _rewardCount, std::string _contact);
    engine::Task<void> Claim();
    void PassiveReceive();

    // A cell in the game's look under parent: icon, count, fading group; inactive until filled.
    static YourRewardItem& Build(engine::Transform& parent);

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
