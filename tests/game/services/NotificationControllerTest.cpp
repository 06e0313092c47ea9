// Reminder notifications: the seven reminders on their channels at the first start, the day count that
// picks which are still sent, the on/off switch, and the permission path on OS level 33 and later.
#include "game/services/NotificationController.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"

namespace {

using platform::NotificationPermission;

// Runs NotificationController against a scripted notification service and reads back its channels,
// permission requests and scheduled list. Setup puts an overlay with OS level 34 in place and
// stamps the first join as now; a test then adjusts the level, the answer or the switch before it
// calls StartController, because the start acts on them. SwitchReminders and the wall clock cover
// what happens later. The controller and the overlay are reached through static instances, which
// teardown has to drop.
class NotificationControllerTest : public services_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        overlay = &engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        overlay->sdkLevel = 34;
        // With the first join set to now, zero days have passed and all seven reminders are still
        // ahead.
        engine::Prefs::SetInt64(DatetimeController::FIRST_TIME_JOIN_GAME, TGlobal::GetUnixTime());
    }
    void TearDown() override {
        // Both instances are static and would outlive the test's objects, so they are reset before
        // the base teardown.
        NotificationController::instance.Reset();
        ZorvManager::Instance.Reset();
        ServicesFixture::TearDown();
    }
    void StartController() {
        engine::GameObject::Create("Notifications").AddComponent<NotificationController>();
        // The frames give the new component time to do its start work before a test reads the
        // service.
        Step(2);
    }
    std::vector<std::int64_t> Delays() const {
        std::vector<std::int64_t> out;
        // Delays are kept in seconds; dividing by 86400 gives whole days and drops any remainder,
        // so the exact seconds are checked separately in the first test.
        for (const auto& [n, delay] : phone.notifications->scheduled) out.push_back(delay / 86400);
        return out;
    }

    ZorvManager* overlay = nullptr;
};

TEST_F(NotificationControllerTest, FirstStartAsksTwiceAndSchedulesSevenRemindersOnTheirChannels) {
    // A denied permission does not stop the schedule: the seven channels and reminders below are
    // still made.
    phone.notifications->answer = NotificationPermission::Denied;
    StartController();
    EXPECT_EQ(phone.notifications->permissionRequests, 2) << "the first-start steps and the schedule";
    ASSERT_EQ(phone.notifications->channels.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const platform::NotificationChannel& c = phone.notifications->channels[static_cast<std::size_t>(i)];
        // Ids run from 10000 to 10006, so the channel number is one less than the reminder's day:
        // day 7 uses 10006.
        EXPECT_EQ(c.id, "1000" + std::to_string(i));
        EXPECT_EQ(c.name, "Default Channel");
        EXPECT_EQ(c.description, "Generic notifications");
        EXPECT_EQ(c.importance, 3);
    }
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    const auto& [last, delay] = phone.notifications->scheduled.back();
    EXPECT_EQ(delay, 7 * 86400);
    EXPECT_EQ(last.title, "We miss you!");
    EXPECT_EQ(last.channelId, "10006");
    EXPECT_EQ(last.smallIcon, "small_icon");
    EXPECT_EQ(last.largeIcon, "large_icon");
    EXPECT_EQ(phone.notifications->scheduled[3].first.text,
              "Our girl is waiting for you! Let\u2019s help her");

    // Clearing only the channels makes a second schedule visible: channels would reappear, and the
    // untouched reminder list would grow from 7 to 14.
    phone.notifications->channels.clear();
    StartController();
    EXPECT_TRUE(phone.notifications->channels.empty()) << "the schedule is not made again at a later start";
    EXPECT_EQ(phone.notifications->scheduled.size(), 7u);
}

TEST_F(NotificationControllerTest, BelowLevelThirtyThreeNothingIsAskedAndThePermissionCounts) {
    // Level 32 is the highest one below the limit. It is set before the start because the start
    // decides whether to ask.
    overlay->sdkLevel = 32;
    StartController();
    EXPECT_EQ(phone.notifications->permissionRequests, 0);
    EXPECT_TRUE(NotificationController::CheckPermission());
    EXPECT_EQ(phone.notifications->scheduled.size(), 7u);
}

TEST_F(NotificationControllerTest, RemindersSwitchedOffAtStartScheduleNothing) {
    NotificationController::isOn = false;
    StartController();
    EXPECT_TRUE(phone.notifications->channels.empty());
    EXPECT_TRUE(phone.notifications->scheduled.empty());
}

TEST_F(NotificationControllerTest, TurningOffCancelsAllAndTurningOnLaterSendsOnlyTheDaysStillAhead) {
    StartController();
    ASSERT_EQ(phone.notifications->scheduled.size(), 7u);
    EXPECT_FALSE(NotificationController::SwitchReminders(false));
    EXPECT_TRUE(phone.notifications->scheduled.empty());
    EXPECT_FALSE(NotificationController::isOn);
    // Turning off also removes the stored key, which marks the schedule as made.
    EXPECT_FALSE(engine::Prefs::HasKey(NotificationController::ADD_NOTIFICATION_KEY));

    clock.AdvanceWall(2 * 86400);
    EXPECT_TRUE(NotificationController::SwitchReminders(true));
    EXPECT_TRUE(NotificationController::isOn);
    // Two days have passed, so the day 1 reminder is dropped. The others keep their full delays,
    // counted from now: day 2 is still sent in 2 days, not today.
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7}));

    // Switched off first, so the list is empty before the next attempt; 2 + 6 = 8 days have then
    // passed, beyond the last reminder on day 7.
    NotificationController::SwitchReminders(false);
    clock.AdvanceWall(6 * 86400);
    NotificationController::SwitchReminders(true);
    EXPECT_TRUE(phone.notifications->scheduled.empty()) << "eight days on: none is ahead";
    // The key is written even when no reminder was left to schedule.
    EXPECT_TRUE(engine::Prefs::HasKey(NotificationController::ADD_NOTIFICATION_KEY));
}

TEST_F(NotificationControllerTest, TurningOnWithoutThePermissionOpensTheSettingsNoticeAndStaysOff) {
    phone.notifications->answer = NotificationPermission::Denied;
    StartController();
    // The start scheduled its reminders in spite of the denial, so they are cleared before the
    // switch is tried.
    NotificationController::SwitchReminders(false);
    // The result is the state the switch ends in: false here, although true was asked for.
    EXPECT_FALSE(NotificationController::SwitchReminders(true));
    EXPECT_EQ(phone.notifications->settingsOpened, 1);
    EXPECT_FALSE(NotificationController::isOn) << "the stored choice is left as it was";
    EXPECT_TRUE(phone.notifications->scheduled.empty());
}

}  // namespace
