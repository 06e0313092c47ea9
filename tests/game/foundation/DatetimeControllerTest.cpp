// Days on the local wall clock, moved by the manual clock: the first and second start, the daily free-lives
// refill, days since the start date and the retention events once each (also with the clock moved back),
// unreadable stored dates, and the once-a-day gates.
#include "game/foundation/DatetimeController.h"

#include <gtest/gtest.h>

#include <vector>

#include "FoundationFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DateTime.h"

namespace {

// Replays app launches on a manual wall clock and checks what the controller derives from the
// stored dates. SetNow or AdvanceWall moves the time, Launch runs a fresh controller through its
// start and then sets the start date, and the retention hook collects the reported days in sent.
// Preferences and Configs carry over from one launch to the next within a test, while the
// controller's static instance and start date are cleared, as a new process would find them.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

class DatetimeControllerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        DatetimeController::startDate.reset();
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        DatetimeController::sendDayRetention = [this](int day) { sent.push_back(day); };
        SetNow({2026, 3, 1, 10, 0, 0});
    }
    void TearDown() override {
        DatetimeController::sendDayRetention = nullptr;
        DatetimeController::startDate.reset();
    }

    void SetNow(const DateTime& d) { clock.SetUtc(d.ToEpochSeconds()); }
    // One launch: the start steps of a fresh controller, then the remote configuration's start date.
    void Launch() {
        // The instance is emptied before the new component is made, so no launch finds its
        // predecessor. The two frames run the component's start steps, which must come before
        // SetStartDate; without that last call no start date is stored and no retention event goes
        // out.
        DatetimeController::instance = {};
        DatetimeController::startDate.reset();
        engine::GameObject::Create("Datetime").AddComponent<DatetimeController>();
        Step(2);
        DatetimeController::SetStartDate();
    }

    std::vector<int> sent;
};

TEST_F(DatetimeControllerTest, FirstStartWritesItsKeysOnceAndANewDayRefillsTheFreeLives) {
    const std::int64_t firstLaunch = DateTime{2026, 3, 1, 10, 0, 0}.ToEpochSeconds();
    Launch();
    EXPECT_EQ(engine::Prefs::GetInt64("FIRST_TIME_JOIN_GAME"), firstLaunch);
    EXPECT_EQ(DatetimeController::GetDateFirstLogin(), "01/03/2026");
    EXPECT_EQ(engine::Prefs::GetString("LastLoginDate"), "2026-03-01 00:00:00");
    EXPECT_EQ(Configs::CurrentFreeLive, 4);

    // Any value other than 4 makes a refill visible. Five hours after 10:00 is 15:00 on the same
    // date, so the count has to stay at 1.
    Configs::CurrentFreeLive = 1;
    clock.AdvanceWall(5 * kHour);
    Launch();
    EXPECT_EQ(Configs::CurrentFreeLive, 1) << "same day: no refill";
    EXPECT_EQ(engine::Prefs::GetInt64("FIRST_TIME_JOIN_GAME"), firstLaunch);

    clock.AdvanceWall(kDay);
    Launch();
    EXPECT_EQ(Configs::CurrentFreeLive, 4);
    EXPECT_EQ(DatetimeController::GetDateFirstLogin(), "01/03/2026");
}

TEST_F(DatetimeControllerTest, RetentionEventGoesOutOnceOnItsDayAndNotForMissedDays) {
    Launch();  // start date 2026-03-01 10:00
    EXPECT_TRUE(sent.empty());
    // Two hours past three full days, so the count is 3. Day 1 went by without a launch and is not
    // reported afterwards.
    SetNow({2026, 3, 4, 12, 0, 0});  // day 3
    Launch();
    // Days are full 24-hour spans from 10:00 on 1 March, not calendar dates: at 09:00 the count is
    // still 6, and an hour later it is 7.
    SetNow({2026, 3, 8, 9, 0, 0});  // 6 days 23 hours
    Launch();
    EXPECT_EQ(DatetimeController::GetDaysPassed(), 6);
    SetNow({2026, 3, 8, 10, 0, 0});
    Launch();
    // The second launch on day 7 adds nothing to sent, because the day is already stored under its
    // own key.
    Launch();
    EXPECT_EQ(sent, (std::vector<int>{3, 7}));
    EXPECT_EQ(engine::Prefs::GetInt("key_retention7"), 7);
}

TEST_F(DatetimeControllerTest, ClockMovedBackGivesNoDayNoRefillAndNoRepeatedEvent) {
    Launch();
    SetNow({2026, 3, 2, 11, 0, 0});
    Launch();
    ASSERT_EQ(sent, (std::vector<int>{1}));
    Configs::CurrentFreeLive = 0;

    // The span since the start date is negative here and counts as 0. The stored login day must
    // also stay at 2 March: if it moved back to 20 February, the return to 2 March below would
    // look like a new day and refill the lives.
    SetNow({2026, 2, 20, 8, 0, 0});  // before the start date
    Launch();
    EXPECT_EQ(DatetimeController::GetDaysPassed(), 0);
    EXPECT_EQ(Configs::CurrentFreeLive, 0) << "a day already seen is no new day";
    SetNow({2026, 3, 2, 12, 0, 0});
    Launch();
    EXPECT_EQ(Configs::CurrentFreeLive, 0);
    EXPECT_EQ(sent, (std::vector<int>{1}));
    // The refill follows the calendar date, so one second past midnight is enough. The retention
    // count is still 1, as only 1 day and 14 hours have passed since the start.
    SetNow({2026, 3, 3, 0, 0, 1});
    Launch();
    EXPECT_EQ(Configs::CurrentFreeLive, 4);
}

TEST_F(DatetimeControllerTest, UnreadableStoredDatesAreRewrittenAndTheStartGoesOn) {
    engine::Prefs::SetString("KeyDateInitialized", "soon");
    // A real date, but not in the "2026-03-02 00:00:00" form the controller writes, so it is
    // treated as unreadable and replaced with the current day.
    engine::Prefs::SetString("LastLoginDate", "3/1/2026 12:00:00 AM");
    Configs::CurrentFreeLive = 0;
    const DateTime now{2026, 3, 2, 10, 0, 0};
    SetNow(now);
    Launch();
    EXPECT_EQ(Configs::CurrentFreeLive, 4) << "an unreadable day counts as none";
    EXPECT_EQ(engine::Prefs::GetString("LastLoginDate"), "2026-03-02 00:00:00");
    EXPECT_EQ(engine::Prefs::GetString("KeyDateInitialized"), std::to_string(now.ToEpochSeconds()));
    ASSERT_TRUE(DatetimeController::startDate.has_value());
}

TEST_F(DatetimeControllerTest, DaysBeforeTheStartDateIsSetCountFromTheFirstLaunch) {
    // Launch is not used because it would set the start date. Day 3 is a retention day, yet
    // nothing is sent while that date is missing.
    engine::GameObject::Create("Datetime").AddComponent<DatetimeController>();
    Step(2);
    clock.AdvanceWall(3 * kDay);
    EXPECT_EQ(DatetimeController::GetDaysPassed(), 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(engine::Prefs::HasKey("KeyDateInitialized"));
}

TEST_F(DatetimeControllerTest, OnceADayGatesOpenAgainAtTheNextMidnight) {
    // Asking does not close the gate; only the matching Set call does. The gate compares dates,
    // not elapsed hours: it is still closed at 23:59:59 and opens one second later.
    EXPECT_TRUE(DatetimeController::IsNewDayToShowPopupDailyReward());
    DatetimeController::SetIsShowPopupDailyReward();
    EXPECT_FALSE(DatetimeController::IsNewDayToShowPopupDailyReward());
    SetNow({2026, 3, 1, 23, 59, 59});
    EXPECT_FALSE(DatetimeController::IsNewDayToShowPopupDailyReward());
    SetNow({2026, 3, 2, 0, 0, 0});
    EXPECT_TRUE(DatetimeController::IsNewDayToShowPopupDailyReward());

    // An unreadable stored date leaves the gate open, and the next Set call overwrites it with one
    // that can be read.
    engine::Prefs::SetString("IsRewardPremium", "garbage");
    EXPECT_TRUE(DatetimeController::IsNewDayToRewardPremium());
    DatetimeController::SetIsRewardPremium();
    EXPECT_FALSE(DatetimeController::IsNewDayToRewardPremium());
}

}  // namespace
