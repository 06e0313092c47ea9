/*
 * Decides what is due once a day or on a given day since the start, by comparing the clock with
 * stamps in the preference store. Start notes the first launch and sets the free lives when
 * CheckIfNewDay reports a new date. SetStartDate fixes the origin that GetDaysPassed counts from,
 * then has CheckDayEvent report retention days. The reward questions only read their stamp, so
 * they keep answering true until the matching setter is called.
 */
#include "game/foundation/DatetimeController.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UnixDateTime.h"

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds down to a multiple of 86400, also below zero: 90000 gives 86400 and -1 gives -86400.
std::int64_t MidnightOf(std::int64_t seconds) {
    std::int64_t rest = seconds % kDay;
    if (rest < 0) rest += kDay;
    return seconds - rest;
}

std::optional<std::int64_t> ParseInt64(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12x", a leading space, an empty string or a value too
    // large for 64 bits all give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatDayMonthYear(const DateTime& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buffer;
}

bool IsNewDayOver(const char* key) {
    constexpr std::int64_t kFallback = 1577836800;  // 2020-01-01 00:00:00
    // A stamp that does not parse counts as the start of 2020, so the day is treated as new
    // instead of blocking the reward for good.
    const std::int64_t stored = ParseInt64(engine::Prefs::GetString(key)).value_or(kFallback);
    // Strictly later: with a stamp of 86400, second 172799 is still the same day and 172800 is a
    // new one. A clock set back before the stamp gives no new day.
    return MidnightOf(TGlobal::GetUnixTime()) > stored;
}

void StampToday(const char* key) {
    engine::Prefs::SetString(key, std::to_string(MidnightOf(TGlobal::GetUnixTime())));
}

}  // namespace

void DatetimeController::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void DatetimeController::Start() {
    const std::int64_t now = TGlobal::GetUnixTime();
    // Written once and then left alone, because GetDaysPassed falls back on it when no start date
    // is known.
    if (!engine::Prefs::HasKey(FIRST_TIME_JOIN_GAME)) engine::Prefs::SetInt64(FIRST_TIME_JOIN_GAME, now);
    if (!engine::Prefs::HasKey(FirstLoginDateKey)) {
        engine::Prefs::SetString(FirstLoginDateKey, FormatDayMonthYear(DateTime::FromEpochSeconds(now)));
        engine::Prefs::Save();
    }
    // Runs before any remote value can have been copied, so the built-in count applies.
    if (CheckIfNewDay()) Configs::CurrentFreeLive = Configs::DEFAULT_FREE_LIVES + 1;
}

// A true answer also stores today, so a second call on the same day returns false. Start already
// uses up that answer at launch, and another caller would not see it again until the next day.
bool DatetimeController::CheckIfNewDay() {
    const std::int64_t todayMidnight = MidnightOf(TGlobal::GetUnixTime());
    const std::string stored = engine::Prefs::GetString(LastLoginDateKey);
    if (!stored.empty()) {
        if (auto day = DateTime::Parse(stored)) {
            // A stored date ahead of the clock counts as today, so turning the clock back and
            // forth earns no extra day.
            if (MidnightOf(day->ToEpochSeconds()) >= todayMidnight) return false;
        } else {
            engine::Log::Format(
                "DatetimeController: \"{}\" holds \"{}\", which is no date; today starts anew",
                LastLoginDateKey, stored);
        }
    }
    engine::Prefs::SetString(LastLoginDateKey, DateTime::FromEpochSeconds(todayMidnight).ToText());
    // Saved before the caller acts on the answer, so restarting the game does not make the same
    // day new again.
    engine::Prefs::Save();
    return true;
}

void DatetimeController::ResetFreeLiveData() {
    Configs::CurrentFreeLive = Configs::DEFAULT_FREE_LIVES + 1;
}

std::string DatetimeController::GetDateFirstLogin() {
    return engine::Prefs::GetString(FirstLoginDateKey);
}

std::string DatetimeController::GetCurrentDate() {
    return FormatDayMonthYear(DateTime::FromEpochSeconds(TGlobal::GetUnixTime()));
}

int DatetimeController::GetDaysPassed() {
    const std::int64_t now = TGlobal::GetUnixTime();
    today = DateTime::FromEpochSeconds(now);
    // Starting from now makes the result 0 when none of the sources below yields an origin.
    std::int64_t origin = now;
    if (startDate)
        origin = UnixDateTime::ToUnixTime(*startDate);
    else if (auto stored = ParseInt64(engine::Prefs::GetString(keyDateInitialized)))
        origin = *stored;
    else if (engine::Prefs::HasKey(FIRST_TIME_JOIN_GAME))
        origin = engine::Prefs::GetInt64(FIRST_TIME_JOIN_GAME, now);
    const std::int64_t seconds = now - origin;
    // Counts full spans of 24 hours, not midnights: 86399 seconds after the origin is still day 0
    // and 86400 is day 1. An origin in the future gives 0.
    return seconds <= 0 ? 0 : static_cast<int>(seconds / kDay);
}

void DatetimeController::SetStartDate() {
    const std::int64_t now = TGlobal::GetUnixTime();
    // An existing readable stamp is kept, so later launches go on counting from the first one.
    if (engine::Prefs::HasKey(keyDateInitialized)) {
        const std::string text = engine::Prefs::GetString(keyDateInitialized);
        if (auto seconds = ParseInt64(text)) {
            startDate = UnixDateTime::ConvertUnixToDateTime(*seconds);
        } else {
            // Rewritten with now, so the remote configuration still starts in every later launch.
            engine::Log::Write("Cant not paste time");
            startDate = UnixDateTime::ConvertUnixToDateTime(now);
            engine::Prefs::SetString(keyDateInitialized, std::to_string(now));
        }
    } else {
        startDate = UnixDateTime::ConvertUnixToDateTime(now);
        engine::Prefs::SetString(keyDateInitialized, std::to_string(now));
    }
    // Has to come last, since the day count is taken from the startDate set above.
    CheckDayEvent();
}

void DatetimeController::CheckDayEvent() {
    const int days = GetDaysPassed();
    for (int day : daysRetention) {
        // Only an exact match counts, so a retention day on which this is not called is never
        // reported afterwards.
        if (day != days) continue;
        const std::string key = RetentionKeyPrefix + std::to_string(day);
        if (engine::Prefs::HasKey(key)) return;
        // The mark is set before the callback and regardless of whether one is assigned, so each
        // retention day is handled once.
        engine::Prefs::SetInt(key, day);
        if (sendDayRetention) sendDayRetention(day);
        return;
    }
}

// Premium and daily-reward stamps use separate keys, so claiming one leaves the other due.
bool DatetimeController::IsNewDayToRewardPremium() {
    return IsNewDayOver(RewardPremiumKey);
}
void DatetimeController::SetIsRewardPremium() {
    StampToday(RewardPremiumKey);
}
bool DatetimeController::IsNewDayToShowPopupDailyReward() {
    return IsNewDayOver(DailyRewardPopupKey);
}
void DatetimeController::SetIsShowPopupDailyReward() {
    StampToday(DailyRewardPopupKey);
}
