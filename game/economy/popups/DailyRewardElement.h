#pragma once
// One day cell of the check-in: its day, its reward and its status, and the claim from its button. The
// popup's builder sets the view references; a cell without them still keeps its state. Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/DailyRewardDayStatus.h"
#include "game/foundation/RewardItemData.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
}  // namespace engine

class DailyRewardElement : public engine::Component {
  public:
    int day = 0;  // 1-based
    RewardItemData rewardItemData;
    DailyRewardDayStatus dailyRewardDayStatus = DailyRewardDayStatus::Pending;
    engine::Ref<engine::Text> txtDay;
    engine::Ref<engine::GameObject> currentDay;  // the claimable highlight
    engine::Ref<engine::UiImage> rewarded;       // filled over the cell when claimed
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::UiImage> imgIcon;  // the reward's picture
    engine::Ref<engine::Text> txtCount;    // "x50", or a time for timed rewards

    // The claim once it is stored, before its animation; the popup opens the reward display from it.
    std::function<void(DailyRewardElement&)> onClaimed;

    void InitDay(const RewardItemData& data, int dayNumber);
    // The cell's button: claims only the claimable day.
    void ClickThis();
    void RewardThisDay();
    // The fill over the cell, its sound, then the tick bouncing in; ends with the claimed look.
    engine::Task<void> PlayClaimAnimation();

    // Rewarded, CurrentDay on a new calendar day for the first unclaimed day, NextDay for the one after it
    // once its previous day is claimed, else Pending.
    static DailyRewardDayStatus GetDailyRewardDayStatus(int dayNumber, int dayReceived, bool isNewDay);

  private:
    void ShowStatus();
    void ShowReward();
    void SetRewardClaimableState();
    void SetRewardClaimedState();
};
