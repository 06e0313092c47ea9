/*
 * Records ad quality calls as JSON lines in place of sending them. Init writes a start record and
 * answers its callback before returning; ReportRevenue writes one record per call. Both stamp
 * local time and share one log.
 */
#include "platform/services/SimulatedAdQuality.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// These words end up in the log, where rewarded_video and rewarded are separate types. A value
// outside the cases is logged as unset.
const char* TypeName(AdQualityAdType type) {
    switch (type) {
        case AdQualityAdType::Unset:
            return "unset";
        case AdQualityAdType::Interstitial:
            return "interstitial";
        case AdQualityAdType::Video:
            return "video";
        case AdQualityAdType::RewardedVideo:
            return "rewarded_video";
        case AdQualityAdType::Rewarded:
            return "rewarded";
    }
    return "unset";
}

}  // namespace

SimulatedAdQuality::SimulatedAdQuality(const ServiceKeys& keys, const std::filesystem::path& dataFolder,
                                       const engine::Clock& clock, std::size_t kept)
    : hasAppKey(!keys.advertAppKey.empty()), clock(clock), log(dataFolder / "ad_revenue.jsonl", kept) {}

void SimulatedAdQuality::Init(const AdQualityStart& start,
                              std::function<void(std::optional<std::string>)> done) {
    log.Append(nlohmann::json{{"time", clock.LocalEpochSeconds()},
                              {"type", "start"},
                              {"started", hasAppKey},
                              {"coppa", start.coppa},
                              {"testMode", start.testMode}}
                   .dump());
    // An empty optional means success, otherwise it holds the reason. The explicit type is needed
    // because nullopt and a string literal have no common type.
    if (done) done(hasAppKey ? std::nullopt : std::optional<std::string>("No app key in services.json"));
}

// Does not look at hasAppKey, so revenue is logged even when Init reported a failure.
void SimulatedAdQuality::ReportRevenue(const AdQualityRevenue& revenue) {
    log.Append(nlohmann::json{{"time", clock.LocalEpochSeconds()},
                              {"type", "revenue"},
                              {"adType", TypeName(revenue.adType)},
                              {"mediationNetwork", revenue.mediationNetwork},
                              {"placement", revenue.placement},
                              {"revenue", revenue.revenue}}
                   .dump());
}

}  // namespace platform
