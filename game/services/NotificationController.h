#pragma once
// The seven reminder notifications, one for each of the days 1 to 7 after scheduling, each on a channel
// of its own; the player's on/off choice; the notification permission (asked from OS level 33 on) and the
// app's settings screen. The schedule is made once and not refreshed on later starts: only turning the
// reminders off and on again, or the one-time reset, makes it anew. A component of an object kept across
// scene loads; the first instance keeps `instance`. Main thread only.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

class NotificationController : public engine::Component {
  public:
    static inline engine::Ref<NotificationController> instance;

    static constexpr const char* channel_id = "1000";  // channel i is "1000" + i
    static constexpr std::array<int, 7> daySendLocalNoti{1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<const char*, 7> title_notifications{
        "Let's Play!",        "Check it out!",          "Quillane",    "Quillane",
        "You've got a GIFT!", "We're waiting for you!", "We miss you!"};
    static constexpr std::array<const char*, 7> text_notifications{
        "All lives refilled! Come and beat levels!",
        "You're ready for your next match!",
        "Our girls need your help to beat levels! Enjoy Quillane now!",
        "Our girl is waiting for you! Let\u2019s help her",
        "Tap here to claim it!",
        "To play a match",
        "How about playing another round?"};

    static constexpr const char* NOTIFICATION_KEY = "Notification";
    static constexpr const char* ADD_NOTIFICATION_KEY = "AddNotification_3";
    static constexpr const char* RESET_NOTI_KEY = "ResetNoti";
    static constexpr const char* FIRST_REQUEST_KEY = "FirstRequestNotification";
    static constexpr int firstLevelWithPermission = 33;

    // The player's choice: "Notification" holds 1 (or is absent) while on. Writing schedules and cancels
    // nothing.
    struct OnSwitch {
        operator bool() const;
        OnSwitch& operator=(bool on);
    };
    static inline OnSwitch isOn;

    // Schedules the seven reminders when they are on and none are scheduled.
    static void SetupNotification();
    // Cancels every notification of the app, scheduled or shown.
    static void RemoveNotification();
    // True below OS level 33, else whether the permission is granted.
    static bool CheckPermission();
    // The system's settings screen of the app.
    static engine::Task<void> GotoSetting();
    // The one-time reset and the first start's permission request.
    static void FirstRequestNotification();
    static void RegisterNotification(const std::string& channel_id);
    // Fires `time` seconds from now.
    static void sendNotification(const std::string& title, const std::string& text, int time,
                                 const std::string& channel_id);

    // What a reminders switch does when turned: on asks for the permission's presence and either schedules
    // or, without it, opens the app's settings screen and stays off; off cancels everything. Returns the
    // state the switch shows.
    static bool SwitchReminders(bool turnOn);

  protected:
    void Awake() override;
    void Start() override;

  private:
    static int SdkLevel();
    static void RequestPermissionIfMissing();
};
