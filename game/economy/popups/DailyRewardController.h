#pragma once
// The seven-day check-in: one claim per calendar day, day 1 to day 7 in order, each paying the day's
// reward of DailyRewardData. The state is the day keys "DAILY_REWARD_DAY" + n and the date of the last
// claim, "IsNewDayToReward". A claim stores its day key, the date and the reward in one preference batch,
// so a claim cut short (a kill, a refused write) is neither lost nor paid twice. The popup's component; the
// rules are static so the home screen can ask them too. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/DailyRewardData.h"

class DailyRewardElement;
class PopUpAnimation;

class DailyRewardController : public engine::Component {
  public:
    static inline engine::Ref<DailyRewardController> instance;
    static constexpr const char* kDayKeyPrefix = "DAILY_REWARD_DAY";
    static constexpr const char* kDateKey = "IsNewDayToReward";
    static constexpr int kDays = 7;

    int dayReceived = 0;
    std::vector<engine::Ref<DailyRewardElement>> dailyRewardElements;  // in day order
    DailyRewardData dailyCheckData;
    engine::Ref<PopUpAnimation> popUp;

    static constexpr const char* kAddress = "Assets/ZorvResources/UI/DailyCheckin/DailyCheckin.prefab";

    // Each cell gets its day's reward and status.
    void InitData();
    // The close through an interstitial advert ("daily_gift_close"): the popup goes once it is done.
    void HidePoup();
    // After a cell's claim is stored: its animation, the coins flying to the header, then the close.
    engine::Task<void> OnDayClaimed(DailyRewardElement& cell);
    // Registers the popup's template under kAddress.
    static void RegisterPrefab();

    // The number of days from 1 to `days` that have been claimed.
    static int GetDayReceived(int days = kDays);
    static bool IsDayClaimed(int day);
    // Today (local midnight) is later than the day of the last claim; a missing or unreadable date counts
    // as 2020-01-01.
    static bool IsNewDayToReward();
    // Stores today's local midnight as decimal epoch seconds.
    static void SetIsReward();
    // Every day claimed: the home screen's check-in button goes for good.
    static bool AllDaysClaimed() { return GetDayReceived() >= kDays; }
    // Stores the day, pays its reward and stores today's date, all or nothing. False (with a log line)
    // when nothing was kept: the reward cannot be granted or the store refused the batch.
    static bool ClaimDay(int day, const RewardItemData& reward);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> LoadAndInit();
    static std::string DayKey(int day) { return kDayKeyPrefix + std::to_string(day); }
};
