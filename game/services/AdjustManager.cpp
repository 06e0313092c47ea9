/*
 * Starts the attribution service and passes game events and advert revenue on to it. Awake
 * registers a callback through InitSdk, and its answer sends both lifecycle events and sets
 * IsPushFirstOpenEvent, which Start then reads. Each send looks up the current services afresh and
 * is dropped silently when there are none.
 */
#include "game/services/AdjustManager.h"

#include "engine/scene/SceneManager.h"
#include "platform/services/Services.h"

void AdjustManager::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    if (!instance) instance = this;
    InitSdk();
}

void AdjustManager::Start() {
    // When the attribution answer came before Start, it has already sent session_start, so it is
    // not sent again here.
    if (!IsPushFirstOpenEvent) PushEvent(AdjustEventName::session_start);
}

void AdjustManager::InitSdk() {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    // The callback may come after this object is gone.
    engine::Ref<AdjustManager> self(this);
    services->GetAttribution().Start(platform::AttributionEnvironment::Production,
                                     platform::AttributionLogLevel::Verbose, [self] {
                                         if (AdjustManager* m = self.Get()) m->OnAttributionChanged();
                                     });
}

void AdjustManager::OnAttributionChanged() {
    PushEvent(AdjustEventName::first_open);
    PushEvent(AdjustEventName::session_start);
    IsPushFirstOpenEvent = true;
}

void AdjustManager::PushEvent(AdjustEventName eventName,
                              const std::map<std::string, std::string>* parameters) {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    platform::Attribution& attribution = services->GetAttribution();
    std::vector<std::pair<std::string, std::string>> partner;
    // A null map leaves the list empty; otherwise the pairs go out in key order.
    if (parameters) partner.assign(parameters->begin(), parameters->end());
    // The enum member's text is the key for the token lookup, so renaming an entry in EnumMembers
    // changes which token is found.
    attribution.TrackEvent(attribution.FindEventToken(EnumName(eventName)), partner);
}

void AdjustManager::OnImpression(const std::string& network, double event_revenue, const std::string& ad_type,
                                 const std::string& placement) {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    services->GetAttribution().TrackAdRevenue(
        {platform::adRevenueSourceEngine, event_revenue, "USD", network, ad_type, placement});
}
