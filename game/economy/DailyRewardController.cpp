/*
 * Keeps the daily check-in in Prefs: one key for each claimed day, plus the midnight of the latest
 * claim. InitData fills the cells from those keys, IsNewDayToReward compares today's midnight with
 * the stored one, and ClaimDay writes both along with the reward.
 */
#include "game/economy/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/DailyRewardElement.h"
#include "game/economy/RewardGrant.h"
#include "game/foundation/TGlobal.h"

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJanuary2020 = 1577836800;

std::int64_t Midnight(std::int64_t epoch) {
    std::int64_t days = epoch / kDay;
    // Division rounds toward zero, so times before 1970 need one day less: -1 gives day 0,
    // corrected to -1, and so -86400.
    if (epoch % kDay < 0) --days;
    return days * kDay;
}

std::int64_t StoredDate() {
    const std::string text = engine::Prefs::GetString(DailyRewardController::kDateKey);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Missing text, trailing characters or an overflow all give the early fallback date, which
    // counts as long past.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return kJanuary2020;
    return value;
}
}  // namespace

void DailyRewardController::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

void DailyRewardController::Start() {
    InitData();
}

void DailyRewardController::InitData() {
    dayReceived = GetDayReceived(static_cast<int>(dailyCheckData.data.size()));
    const std::size_t cells = std::min(dailyRewardElements.size(), dailyCheckData.data.size());
    for (std::size_t i = 0; i < cells; ++i)
        if (DailyRewardElement* cell = dailyRewardElements[i].Get())
            cell->InitDay(dailyCheckData.data[i], static_cast<int>(i) + 1);
}

int DailyRewardController::GetDayReceived(int days) {
    int claimed = 0;
    for (int n = 1; n <= days; ++n) claimed += IsDayClaimed(n) ? 1 : 0;
    return claimed;
}

bool DailyRewardController::IsDayClaimed(int day) {
    return engine::Prefs::HasKey(DayKey(day));
}

bool DailyRewardController::IsNewDayToReward() {
    // Strictly later, so a clock set back to an earlier day offers no reward.
    return Midnight(TGlobal::GetUnixTime()) > StoredDate();
}

void DailyRewardController::SetIsReward() {
    engine::Prefs::SetString(kDateKey, std::to_string(Midnight(TGlobal::GetUnixTime())));
}

bool DailyRewardController::ClaimDay(int day, const RewardItemData& reward) {
    // Tested before the first write, so a reward that cannot be paid leaves the day open.
    if (!RewardGrant::CanGrant(reward)) {
        engine::Log::Format("Check-in: day {} cannot pay a reward of type \"{}\"; nothing claimed", day,
                            reward.str_reward_type());
        return false;
    }
    // Opened ahead of the day's mark, the reward and the date, so that one Commit covers all three
    // and decides the result.
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(DayKey(day), 1);
    RewardGrant::Grant(reward);
    SetIsReward();
    if (batch.Commit()) return true;
    engine::Log::Format("Check-in: the claim of day {} was not saved", day);
    return false;
}
