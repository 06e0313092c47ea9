#pragma once
// The phone's services of a test: every backend a scripted double, with the ones the foundation drives
// kept at hand. Installs itself as Services::Current() while it lives.
#include <memory>

#include "platform/services/DesktopDeviceInfo.h"
#include "platform/services/DesktopNativeBridge.h"
#include "platform/services/ScriptedAdMediation.h"
#include "platform/services/ScriptedAdQuality.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ScriptedAttribution.h"
#include "platform/services/ScriptedConsent.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/ScriptedNotifications.h"
#include "platform/services/ScriptedRemoteConfig.h"
#include "platform/services/ScriptedSocialAppEvents.h"
#include "platform/services/ScriptedStore.h"
#include "platform/services/Services.h"

namespace foundation_test {

class ScriptedServices {
  public:
    // A bridge or a store of the test's own replaces the desktop bridge or the scripted store.
    explicit ScriptedServices(std::unique_ptr<platform::NativeBridge> bridge = nullptr,
                              std::unique_ptr<platform::Store> ownStore = nullptr) {
        platform::ServiceBackends b;
        auto h = std::make_unique<platform::ScriptedHaptics>();
        auto a = std::make_unique<platform::ScriptedAnalytics>();
        auto s = std::make_unique<platform::ScriptedSocialAppEvents>();
        haptics = h.get();
        analytics = a.get();
        social = s.get();
        b.haptics = std::move(h);
        b.analytics = std::move(a);
        b.social = std::move(s);
        b.ads = Keep(ads);
        b.consent = Keep(consent);
        b.remoteConfig = std::make_unique<platform::ScriptedRemoteConfig>();
        b.attribution = Keep(attribution);
        b.adQuality = Keep(adQuality);
        b.notifications = Keep(notifications);
        b.store = ownStore ? std::move(ownStore) : Keep(store);
        platform::DeviceSettings device;
        b.nativeBridge = bridge ? std::move(bridge) : std::make_unique<platform::DesktopNativeBridge>(device);
        b.deviceInfo = std::make_unique<platform::DesktopDeviceInfo>(device);
        services = std::make_unique<platform::Services>(std::move(b));
    }

    platform::ScriptedHaptics* haptics;
    platform::ScriptedAnalytics* analytics;
    platform::ScriptedSocialAppEvents* social;
    platform::ScriptedAdMediation* ads = nullptr;
    platform::ScriptedConsent* consent = nullptr;
    platform::ScriptedAttribution* attribution = nullptr;
    platform::ScriptedAdQuality* adQuality = nullptr;
    platform::ScriptedNotifications* notifications = nullptr;
    platform::ScriptedStore* store = nullptr;  // null when the test brought its own
    std::unique_ptr<platform::Services> services;

  private:
    template <typename T>
    static std::unique_ptr<T> Keep(T*& at) {
        auto made = std::make_unique<T>();
        at = made.get();
        return made;
    }
};

}  // namespace foundation_test
