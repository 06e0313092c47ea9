/*
 * Schedules the game's local reminders and keeps the player's on/off choice. Stored preference
 * keys carry the state between runs: one holds the switch, one marks the reminders as scheduled,
 * and two mark first-run steps as done. Start runs those first-run steps and then the scheduling;
 * SwitchReminders later cancels or schedules again through the same methods.
 */
#include "game/services/NotificationController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/ZorvManager.h"
#include "platform/services/Services.h"

namespace {

// Null when the platform services are absent, so callers test the result before use.
platform::Notifications* Platform() {
    platform::Services* services = platform::Services::Current();
    return services ? &services->GetNotifications() : nullptr;
}

constexpr int secondsPerDay = 86400;

}  // namespace

NotificationController::OnSwitch::operator bool() const {
    // With nothing stored the switch reads as on, so reminders are active until the player turns
    // them off.
    return engine::Prefs::GetInt(NOTIFICATION_KEY, 1) == 1;
}

NotificationController::OnSwitch& NotificationController::OnSwitch::operator=(bool on) {
    engine::Prefs::SetInt(NOTIFICATION_KEY, on ? 1 : 0);
    return *this;
}

void NotificationController::Awake() {
    if (!instance) instance = this;
}

void NotificationController::Start() {
    // Must run before SetupNotification: its one-time reset deletes the scheduled mark, which
    // would otherwise make the setup return early.
    FirstRequestNotification();
    SetupNotification();
}

int NotificationController::SdkLevel() {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) return overlay->GetSDKLevel();
    platform::Services* services = platform::Services::Current();
    return services ? services->GetNativeBridge().GetSdkLevel() : 0;
}

bool NotificationController::CheckPermission() {
    // Below this level there is no permission to ask for, so the answer is yes without consulting
    // the service. From it upwards, a missing service counts as not granted.
    if (SdkLevel() < firstLevelWithPermission) return true;
    platform::Notifications* notifications = Platform();
    return notifications && notifications->GetPermission() == platform::NotificationPermission::Granted;
}

void NotificationController::RequestPermissionIfMissing() {
    platform::Notifications* notifications = Platform();
    if (!notifications || SdkLevel() < firstLevelWithPermission) return;
    if (notifications->GetPermission() != platform::NotificationPermission::Granted)
        notifications->RequestPermission();
}

void NotificationController::FirstRequestNotification() {
    if (!engine::Prefs::HasKey(RESET_NOTI_KEY)) {
        engine::Prefs::SetInt(RESET_NOTI_KEY, 1);
        RemoveNotification();
    }
    if (!engine::Prefs::HasKey(FIRST_REQUEST_KEY)) {
        engine::Prefs::SetInt(FIRST_REQUEST_KEY, 1);
        RequestPermissionIfMissing();
    }
}

void NotificationController::SetupNotification() {
    if (!isOn) return;
    if (engine::Prefs::HasKey(ADD_NOTIFICATION_KEY)) return;
    RequestPermissionIfMissing();
    // Channels are registered first because each reminder below names its channel by the same id,
    // the prefix plus its index.
    for (std::size_t i = 0; i < daySendLocalNoti.size(); ++i)
        RegisterNotification(channel_id + std::to_string(i));
    engine::Prefs::SetInt(ADD_NOTIFICATION_KEY, 1);
    // The day count picks which reminders are still sent; their delays count from now.
    const int daysPassed = DatetimeController::GetDaysPassed();
    for (std::size_t i = 0; i < daySendLocalNoti.size(); ++i) {
        const int day = daySendLocalNoti[i];
        // With 2 days passed, an entry of 1 is skipped and an entry of 3 is scheduled 3 * 86400 =
        // 259200 seconds ahead. The title and text lists need an entry for each day in the list.
        if (day >= daysPassed)
            sendNotification(title_notifications[i], text_notifications[i], day * secondsPerDay,
                             channel_id + std::to_string(i));
    }
}

void NotificationController::RemoveNotification() {
    // Clearing the mark lets a later SetupNotification schedule again.
    engine::Prefs::DeleteKey(ADD_NOTIFICATION_KEY);
    if (platform::Notifications* notifications = Platform()) notifications->CancelAll();
}

void NotificationController::RegisterNotification(const std::string& id) {
    if (platform::Notifications* notifications = Platform())
        notifications->RegisterChannel({id, "Default Channel", "Generic notifications", 3});
}

void NotificationController::sendNotification(const std::string& title, const std::string& text, int time,
                                              const std::string& id) {
    if (platform::Notifications* notifications = Platform())
        notifications->Schedule({title, text, "small_icon", "large_icon", id, true}, time);
}

engine::Task<void> NotificationController::GotoSetting() {
    engine::Log::Write("NotificationController: opening the app's settings screen");
    if (platform::Notifications* notifications = Platform()) notifications->OpenAppSettings();
    co_await engine::Delay(500);
}

bool NotificationController::SwitchReminders(bool turnOn) {
    if (!turnOn) {
        isOn = false;
        RemoveNotification();
        return false;
    }
    // Without permission the stored switch keeps its value and the settings screen opens; the
    // player has to switch on again afterwards.
    if (!CheckPermission()) {
        GotoSetting().Forget();
        return false;
    }
    // Set before the setup, which does nothing while the switch is off.
    isOn = true;
    SetupNotification();
    return true;
}
