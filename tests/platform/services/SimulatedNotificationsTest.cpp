// Desktop notifications: the persisted schedule, delivery at start and once a minute, permission and
// settings.
#include "platform/services/SimulatedNotifications.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Clock.h"
#include "platform/services/HeadlessModalPresenter.h"

namespace platform {
namespace {

const LocalNotification reminder{
    "Let's Play!", "All lives refilled! Come and beat levels!", "small_icon", "large_icon", "10000", true};

class SimulatedNotificationsTest : public ::testing::Test {
  protected:
    // Each call builds a new service on the same folder and clock, which stands for starting the
    // game again. Due notifications are delivered during construction, before the test can tick.
    std::unique_ptr<SimulatedNotifications> Launch() {
        return std::make_unique<SimulatedNotifications>(NotificationSettings{}, data.path, clock, presenter,
                                                        10);
    }
    test::TempFolder data;
    engine::ManualClock clock;
    HeadlessModalPresenter presenter{HeadlessModalPresenter::Mode::Accept};
};

TEST_F(SimulatedNotificationsTest, NotificationAMinuteAheadIsDeliveredOnceTheClockPassesIt) {
    auto service = Launch();
    service->RegisterChannel({"10000", "Default Channel", "Generic notifications", 3});
    // Asked for here because delivery alone does not make a notification visible: shown below
    // depends on the permission.
    service->RequestPermission();
    const int id = service->Schedule(reminder, 60);
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].fireAt, clock.LocalEpochSeconds() + 60);

    // At 59 s the notification is not due. Two seconds more make 61, past both the due time and
    // the one-minute gap between checks.
    clock.AdvanceWall(59);
    service->Tick(clock.LocalEpochSeconds());
    EXPECT_TRUE(service->Delivered().empty());
    clock.AdvanceWall(2);
    service->Tick(clock.LocalEpochSeconds());
    ASSERT_EQ(service->Delivered().size(), 1u);
    EXPECT_EQ(service->Delivered()[0].id, id);
    EXPECT_EQ(service->Delivered()[0].notification.title, "Let's Play!");
    EXPECT_TRUE(service->Delivered()[0].shown);
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(SimulatedNotificationsTest, ChecksAtMostOnceAMinute) {
    auto service = Launch();
    // Due at 30 s, so at 40 s it is already late, and only the one-minute check interval holds it
    // back. At 60 s the check runs and delivers it.
    service->Schedule(reminder, 30);
    clock.AdvanceWall(40);
    service->Tick(clock.LocalEpochSeconds());  // 40 s since the start check: not yet looked at
    EXPECT_TRUE(service->Delivered().empty());
    clock.AdvanceWall(20);
    service->Tick(clock.LocalEpochSeconds());
    EXPECT_EQ(service->Delivered().size(), 1u);
}

TEST_F(SimulatedNotificationsTest, ScheduleSurvivesARestartAndDueOnesDeliverAtStart) {
    {
        auto service = Launch();
        service->RegisterChannel({"10001", "Default Channel", "Generic notifications", 3});
        // One and two days ahead. After 86405 s the first is five seconds overdue and the second
        // still has 86395 s to go, so the restart delivers one and keeps one.
        service->Schedule(reminder, 86400);
        service->Schedule(reminder, 2 * 86400);
    }
    clock.AdvanceWall(86400 + 5);
    auto next = Launch();
    EXPECT_EQ(next->Channels().size(), 1u);
    EXPECT_EQ(next->Delivered().size(), 1u);
    EXPECT_FALSE(next->Delivered()[0].shown);  // the permission was never asked
    ASSERT_EQ(next->Scheduled().size(), 1u);
    // The new id must be greater than a restored one; starting again from the beginning could give
    // two notifications the same id.
    EXPECT_GT(next->Schedule(reminder, 10), next->Scheduled()[0].id);  // ids keep counting
}

TEST_F(SimulatedNotificationsTest, CancelAllClearsScheduledAndShown) {
    auto service = Launch();
    // Even with no delay it waits for the next minute check, so the clock moves 60 s to turn it
    // into a delivered one. The next call adds one still pending, and CancelAll then has both
    // kinds to clear.
    service->Schedule(reminder, 0);
    clock.AdvanceWall(60);
    service->Tick(clock.LocalEpochSeconds());
    service->Schedule(reminder, 600);
    service->CancelAll();
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(service->Delivered().empty());
    // A new service reads the saved state while the old one still exists, so the cancellation must
    // have been written at once and not on shutdown.
    EXPECT_TRUE(Launch()->Scheduled().empty());
}

TEST_F(SimulatedNotificationsTest, PermissionAnswerComesFromTheSettingsAndIsKept) {
    for (bool granted : {true, false}) {
        // A folder for each answer, since a stored one would carry over into the second pass.
        test::TempFolder fresh;
        NotificationSettings s;
        s.permissionGrantedWhenAsked = granted;
        SimulatedNotifications service(s, fresh.path, clock, presenter, 10);
        EXPECT_EQ(service.GetPermission(), NotificationPermission::NotAsked);
        service.RequestPermission();
        const auto expected = granted ? NotificationPermission::Granted : NotificationPermission::Denied;
        EXPECT_EQ(service.GetPermission(), expected);
        // Built with default settings, so the expected answer has to come from the stored state in
        // both passes.
        SimulatedNotifications again(NotificationSettings{}, fresh.path, clock, presenter, 10);
        EXPECT_EQ(again.GetPermission(), expected);
    }
}

TEST_F(SimulatedNotificationsTest, AppSettingsScreenIsANotice) {
    auto service = Launch();
    service->OpenAppSettings();
    ASSERT_EQ(presenter.Notices().size(), 1u);
    // The quotes are part of the search, so it matches a whole JSON string and not a piece of a
    // longer one.
    EXPECT_NE(data.Read("notifications.jsonl").find("\"appSettings\""), std::string::npos);
}

TEST_F(SimulatedNotificationsTest, UnreadableStateFileStartsEmpty) {
    // Cut off in the middle of the list, as an interrupted write would leave it.
    data.Write("notifications.json", "{\"scheduled\": [");
    auto service = Launch();
    EXPECT_TRUE(service->Scheduled().empty());
    service->Schedule(reminder, 60);
    // Scheduling replaces the broken file with a readable one, and does so right away, as the
    // first service is still alive when the second one loads it.
    EXPECT_EQ(Launch()->Scheduled().size(), 1u);
}

}  // namespace
}  // namespace platform
