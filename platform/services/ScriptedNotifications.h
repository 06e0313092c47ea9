#pragma once
// Test double of local notifications: records channels, schedules (with their delays), cancels, permission
// requests and settings-screen requests; the test sets the permission and its answer.
#include <utility>
#include <vector>

#include "platform/services/Notifications.h"

namespace platform {

class ScriptedNotifications final : public Notifications {
  public:
    NotificationPermission permission = NotificationPermission::NotAsked;
    NotificationPermission answer = NotificationPermission::Granted;  // what a request turns NotAsked into
    std::vector<NotificationChannel> channels;
    std::vector<std::pair<LocalNotification, std::int64_t>> scheduled;  // with the delay in seconds
    int cancels = 0;
    int permissionRequests = 0;
    int settingsOpened = 0;

    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    int Schedule(const LocalNotification& n, std::int64_t delaySeconds) override {
        scheduled.emplace_back(n, delaySeconds);
        return static_cast<int>(scheduled.size());
    }
    void CancelAll() override {
        ++cancels;
        scheduled.clear();
    }
    NotificationPermission GetPermission() const override { return permission; }
    void RequestPermission() override {
        ++permissionRequests;
        if (permission == NotificationPermission::NotAsked) permission = answer;
    }
    void OpenAppSettings() override { ++settingsOpened; }
};

}  // namespace platform
