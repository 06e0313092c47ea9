#pragma once
// The phone's services of one run, reached by the game's controllers through Services::Current(). Built from
// simulated desktop backends configured by services.json (Simulated), or from any backends a test supplies,
// such as the scripted doubles. Owned by the app; one at a time; Tick runs once a frame on the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/AdQuality.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Consent.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Haptics.h"
#include "platform/services/ModalPresenter.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/Notifications.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialAppEvents.h"
#include "platform/services/Store.h"

namespace platform {

struct ServiceBackends {
    std::unique_ptr<AdMediation> ads;
    std::unique_ptr<Consent> consent;
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<SocialAppEvents> social;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<AdQuality> adQuality;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Store> store;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<NativeBridge> nativeBridge;
    std::unique_ptr<DeviceInfo> deviceInfo;
    // What each backend needs once a frame (simulated ones advance their timers).
    std::vector<std::function<void(double unscaledSeconds, std::int64_t localEpochSeconds)>> ticks;
};

class Services {
  public:
    // The desktop backends: settings from dataFolder/services.json (copied from the shipped default under
    // assetsFolder/platform on first start), logs and state in dataFolder.
    static ServiceBackends Simulated(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& assetsFolder, const engine::Clock& clock,
                                     AdPresenter& adPresenter, ModalPresenter& modalPresenter,
                                     ServiceSettings* settingsOut = nullptr);

    explicit Services(ServiceBackends backends);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services* Current() { return current; }

    // Ticks every backend in the Input phase, before game code reads their reports.
    void Install(engine::FrameLoop& loop, const engine::Clock& clock);
    void Tick(double unscaledSeconds, std::int64_t localEpochSeconds);

    AdMediation& Ads() { return *b.ads; }
    Consent& GetConsent() { return *b.consent; }
    RemoteConfig& GetRemoteConfig() { return *b.remoteConfig; }
    Analytics& GetAnalytics() { return *b.analytics; }
    SocialAppEvents& Social() { return *b.social; }
    Attribution& GetAttribution() { return *b.attribution; }
    AdQuality& GetAdQuality() { return *b.adQuality; }
    Notifications& GetNotifications() { return *b.notifications; }
    Store& GetStore() { return *b.store; }
    Haptics& GetHaptics() { return *b.haptics; }
    NativeBridge& GetNativeBridge() { return *b.nativeBridge; }
    DeviceInfo& GetDeviceInfo() { return *b.deviceInfo; }

  private:
    ServiceBackends b;
    engine::FrameLoop* loop = nullptr;
    engine::FrameLoop::HookId hook = 0;
    static inline Services* current = nullptr;
};

}  // namespace platform
