/*
 * Builds the desktop set of service backends and makes one set reachable through a static pointer
 * while its owner lives. Simulated loads the settings, creates the backends from them and collects
 * frame callbacks for the four that need them. The constructor takes the set over, Install hooks
 * it to the frame loop, and each run of the hook passes the time step and local time to the
 * callbacks in the order they were added.
 */
#include "platform/services/Services.h"

#include <cassert>

#include "engine/core/Time.h"
#include "platform/services/DesktopDeviceInfo.h"
#include "platform/services/DesktopNativeBridge.h"
#include "platform/services/SimulatedAdMediation.h"
#include "platform/services/SimulatedAdQuality.h"
#include "platform/services/SimulatedAnalytics.h"
#include "platform/services/SimulatedAttribution.h"
#include "platform/services/SimulatedConsent.h"
#include "platform/services/SimulatedHaptics.h"
#include "platform/services/SimulatedNotifications.h"
#include "platform/services/SimulatedRemoteConfig.h"
#include "platform/services/SimulatedSocialAppEvents.h"
#include "platform/services/SimulatedStore.h"

namespace platform {

ServiceBackends Services::Simulated(const std::filesystem::path& dataFolder,
                                    const std::filesystem::path& assetsFolder, const engine::Clock& clock,
                                    AdPresenter& adPresenter, ModalPresenter& modalPresenter,
                                    ServiceSettings* settingsOut) {
    ServiceSettings s = ServiceSettings::Load(dataFolder, assetsFolder / "platform" / "services.json");
    const auto kept = static_cast<std::size_t>(s.logEventsKept);
    ServiceBackends b;
    // These four are held by their concrete types first, so the callbacks below can call Tick on
    // them. Moving a unique_ptr into its field does not move the object, so the raw pointers in
    // the callbacks stay valid as long as the set owns the backends.
    auto ads = std::make_unique<SimulatedAdMediation>(s.ads, clock, adPresenter);
    auto remote = std::make_unique<SimulatedRemoteConfig>(s.remoteConfig, dataFolder, assetsFolder);
    auto attribution = std::make_unique<SimulatedAttribution>(s.attribution, s.keys, dataFolder, clock, kept);
    auto notifications =
        std::make_unique<SimulatedNotifications>(s.notifications, dataFolder, clock, modalPresenter, kept);
    b.ticks.push_back([p = ads.get()](double dt, std::int64_t) { p->Tick(dt); });
    b.ticks.push_back([p = remote.get()](double, std::int64_t) { p->Tick(); });
    b.ticks.push_back([p = attribution.get()](double dt, std::int64_t) { p->Tick(dt); });
    b.ticks.push_back([p = notifications.get()](double, std::int64_t now) { p->Tick(now); });
    b.ads = std::move(ads);
    b.remoteConfig = std::move(remote);
    b.attribution = std::move(attribution);
    b.notifications = std::move(notifications);
    b.consent = std::make_unique<SimulatedConsent>(s.consent, dataFolder, modalPresenter);
    b.analytics = std::make_unique<SimulatedAnalytics>(dataFolder, clock, kept);
    b.social = std::make_unique<SimulatedSocialAppEvents>(s.social, dataFolder, clock, kept);
    b.adQuality = std::make_unique<SimulatedAdQuality>(s.keys, dataFolder, clock, kept);
    b.store = std::make_unique<SimulatedStore>(s.store, dataFolder, modalPresenter);
    b.haptics = std::make_unique<SimulatedHaptics>(s.haptics);
    b.nativeBridge = std::make_unique<DesktopNativeBridge>(s.device, s.app);
    b.deviceInfo = std::make_unique<DesktopDeviceInfo>(s.device);
    // Has to come last: the constructors above read s, and the move empties it.
    if (settingsOut) *settingsOut = std::move(s);
    return b;
}

Services::Services(ServiceBackends backends) : b(std::move(backends)) {
    assert(current == nullptr && "one Services at a time");
    // The getters dereference these pointers unchecked, so a set supplied by a test must fill all
    // twelve. With NDEBUG defined nothing checks this.
    assert(b.ads && b.consent && b.remoteConfig && b.analytics && b.social && b.attribution && b.adQuality &&
           b.notifications && b.store && b.haptics && b.nativeBridge && b.deviceInfo);
    current = this;
}

Services::~Services() {
    // The hook captures this, so it goes before the backends are destroyed. The frame loop must
    // therefore outlive this object once Install has run.
    if (loop) loop->RemoveHook(hook);
    if (current == this) current = nullptr;
}

// The hook keeps a reference to clock and reads it each frame, so clock must live until the hook
// is removed.
void Services::Install(engine::FrameLoop& frameLoop, const engine::Clock& clock) {
    loop = &frameLoop;
    hook = loop->AddHook(engine::FramePhase::Input, "services.tick", [this, &clock] {
        Tick(engine::Time::UnscaledDeltaTime(), clock.LocalEpochSeconds());
    });
}

void Services::Tick(double unscaledSeconds, std::int64_t localEpochSeconds) {
    for (auto& tick : b.ticks) tick(unscaledSeconds, localEpochSeconds);
}

}  // namespace platform
