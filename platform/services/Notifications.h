#pragma once
// Local notifications: channels, scheduled notifications, cancel all, the runtime permission and the system's
// settings screen of the app. Owned by the runtime; main thread.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class NotificationPermission { NotAsked, Granted, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string channelId;
    bool autoCancel = true;
};

struct ScheduledNotification {
    int id = 0;
    LocalNotification notification;
    std::int64_t fireAt = 0;  // local epoch seconds
    bool shown = false;       // delivered with the permission granted
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Fires delaySeconds from now (device local time); returns the platform's id.
    virtual int Schedule(const LocalNotification& notification, std::int64_t delaySeconds) = 0;
    // Every notification of the app, scheduled or shown.
    virtual void CancelAll() = 0;
    virtual NotificationPermission GetPermission() const = 0;
    // Asks the player; the answer is not awaited (read GetPermission later).
    virtual void RequestPermission() = 0;
    virtual void OpenAppSettings() = 0;
};

}  // namespace platform
