#pragma once
// Calendar days on the device's local clock: the first launch, the first launch of each new day (which
// refills the daily free lives), the days since the start date, the retention events once each, and two
// once-a-day gates. The start steps run on the component of the loading scene; the rest is static and reads
// only the start date and the preference store, so later scenes use it without the object. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/DateTime.h"

class DatetimeController : public engine::Component {
  public:
    static inline engine::Ref<DatetimeController> instance;
    static inline std::optional<DateTime> startDate;  // set by SetStartDate
    static inline DateTime today;                     // the moment of the last GetDaysPassed
    static constexpr std::array<int, 6> daysRetention{1, 3, 7, 14, 30, 60};
    static constexpr const char* keyDateInitialized = "KeyDateInitialized";
    static constexpr const char* FIRST_TIME_JOIN_GAME = "FIRST_TIME_JOIN_GAME";
    static constexpr const char* FirstLoginDateKey = "FirstLoginDate";
    static constexpr const char* LastLoginDateKey = "LastLoginDate";
    static constexpr const char* RetentionKeyPrefix = "key_retention";
    static constexpr const char* RewardPremiumKey = "IsRewardPremium";
    static constexpr const char* DailyRewardPopupKey = "IsNewDayToShowPopupDailyReward";

    // The analytics tracker sits above the foundation and hooks its retention sender here.
    static inline std::function<void(int day)> sendDayRetention;

    // True on the first call of a new calendar day (or with no readable stored day); then stores the day.
    static bool CheckIfNewDay();
    static void ResetFreeLiveData();
    static std::string GetDateFirstLogin();
    static std::string GetCurrentDate();  // "dd/MM/yyyy"
    // Whole days from the start date to now, never below 0. Before SetStartDate has run this launch, the
    // origin is the stored start date, else the first launch, else now.
    static int GetDaysPassed();
    static void SetStartDate();
    static void CheckDayEvent();
    static bool IsNewDayToRewardPremium();
    static void SetIsRewardPremium();
    static bool IsNewDayToShowPopupDailyReward();
    static void SetIsShowPopupDailyReward();

  protected:
    void Awake() override;
    void Start() override;
};
