#pragma once
// Desktop local notifications: channels, the schedule, the delivered list and the permission persist in
// notifications.json in the data folder; every change is a line of notifications.jsonl. Due notifications
// move to the delivered list at start and once a minute. The app-settings screen is a notice. Owned by the
// runtime; the clock and presenter must outlive it.
#include <filesystem>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/services/ModalPresenter.h"
#include "platform/services/Notifications.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class SimulatedNotifications final : public Notifications {
  public:
    SimulatedNotifications(const NotificationSettings& settings, const std::filesystem::path& dataFolder,
                           const engine::Clock& clock, ModalPresenter& presenter, std::size_t kept);

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification, std::int64_t delaySeconds) override;
    void CancelAll() override;
    NotificationPermission GetPermission() const override { return permission; }
    void RequestPermission() override;
    void OpenAppSettings() override;

    // Called every frame; delivers at most once a minute of the given time.
    void Tick(std::int64_t nowLocalEpochSeconds);

    const std::vector<NotificationChannel>& Channels() const { return channels; }
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
    const std::vector<ScheduledNotification>& Delivered() const { return delivered; }
    const ServiceLog& Log() const { return log; }

  private:
    void Deliver(std::int64_t now);
    void Load();
    void Save() const;
    void Append(const std::string& jsonLine) { log.Append(jsonLine); }

    NotificationSettings settings;
    std::filesystem::path file;
    const engine::Clock& clock;
    ModalPresenter& presenter;
    ServiceLog log;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    std::vector<ScheduledNotification> delivered;
    NotificationPermission permission = NotificationPermission::NotAsked;
    int nextId = 1;
    std::int64_t lastCheck = 0;
};

}  // namespace platform
