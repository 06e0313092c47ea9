/*
 * Keeps a local record of attribution traffic. Start opens the gate: until it has succeeded,
 * TrackEvent and TrackAdRevenue only leave a message in the engine log and write no line.
 * FindEventToken turns an event name into its token, and TrackEvent turns the token back into a
 * name for the record. The attribution change waits in the timer list, so it arrives only while
 * Tick is being called.
 */
#include "platform/services/SimulatedAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

SimulatedAttribution::SimulatedAttribution(const AttributionSettings& settings, const ServiceKeys& keys,
                                           const std::filesystem::path& dataFolder,
                                           const engine::Clock& clock, std::size_t kept)
    : settings(settings),
      keys(keys),
      installMarker(dataFolder / "attribution_install.json"),
      clock(clock),
      log(dataFolder / "attribution.jsonl", kept) {}

// Takes effect once: a second call changes neither the log level nor the callback. Without an app
// token started stays false, so later events and revenue are dropped as well.
void SimulatedAttribution::Start(AttributionEnvironment environment, AttributionLogLevel logLevel,
                                 std::function<void()> onAttributionChanged) {
    if (started) {
        engine::Log::Write("Attribution: already started");
        return;
    }
    if (keys.attributionAppToken.empty()) {
        engine::Log::Write("Attribution: no app token in services.json; not started");
        return;
    }
    started = true;
    verbose = logLevel == AttributionLogLevel::Verbose;
    const char* env = environment == AttributionEnvironment::Production ? "production" : "sandbox";
    log.Append(
        nlohmann::json{{"time", clock.LocalEpochSeconds()}, {"type", "start"}, {"environment", env}}.dump());
    if (verbose) engine::Log::Format("Attribution: started in {}", env);
    // The marker means an earlier run has already reported the change, so this callback is
    // discarded. It is written only when the timer fires, so a run that ends during the delay
    // leaves the report to the next one.
    if (std::filesystem::exists(installMarker)) return;
    // The callback is moved into the lambda because it runs long after Start has returned, from
    // within Tick.
    timers.After(settings.attributionDelaySeconds, [this, callback = std::move(onAttributionChanged)] {
        // Marked before the callback, so a crash inside it does not repeat the change at the next start.
        detail::WriteTextAtomic(installMarker,
                                nlohmann::json{{"attributed", clock.UtcEpochSeconds()}}.dump());
        log.Append(
            nlohmann::json{{"time", clock.LocalEpochSeconds()}, {"type", "attributionChanged"}}.dump());
        if (callback) callback();
    });
}

// An unknown name gives an empty string, which TrackEvent then records as "(no token)".
std::string SimulatedAttribution::FindEventToken(std::string_view eventName) const {
    auto it = keys.attributionEventTokens.find(std::string(eventName));
    return it == keys.attributionEventTokens.end() ? std::string() : it->second;
}

void SimulatedAttribution::TrackEvent(
    std::string_view token, const std::vector<std::pair<std::string, std::string>>& partnerParameters) {
    // The log names the event, never its token.
    std::string name = token.empty() ? "(no token)" : "(unknown token)";
    // Looks up by value, the reverse of FindEventToken, so the entries are compared one by one.
    // The empty token is ruled out first, or an event configured with an empty token would match
    // it. If two events share a token, the later one in the map gives the name.
    for (const auto& [eventName, eventToken] : keys.attributionEventTokens)
        if (!token.empty() && eventToken == token) name = eventName;
    if (!started) {
        engine::Log::Format("Attribution: event {} before the start; dropped", name);
        return;
    }
    // An array of key and value objects keeps the order given and repeated keys: a=1 and a=2
    // become two entries, where a single object would hold one.
    nlohmann::json params = nlohmann::json::array();
    for (const auto& [key, value] : partnerParameters) params.push_back({{"key", key}, {"value", value}});
    log.Append(nlohmann::json{{"time", clock.LocalEpochSeconds()},
                              {"type", "event"},
                              {"event", name},
                              {"partnerParameters", std::move(params)}}
                   .dump());
    if (verbose) engine::Log::Format("Attribution: event {} tracked", name);
}

// Follows the same gate as TrackEvent; amount and currency are recorded as handed over, without
// conversion.
void SimulatedAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    if (!started) {
        engine::Log::Write("Attribution: ad revenue before the start; dropped");
        return;
    }
    log.Append(nlohmann::json{{"time", clock.LocalEpochSeconds()},
                              {"type", "adRevenue"},
                              {"source", record.source},
                              {"revenue", record.revenue},
                              {"currency", record.currency},
                              {"network", record.network},
                              {"adUnit", record.adUnit},
                              {"placement", record.placement}}
                   .dump());
    if (verbose)
        engine::Log::Format("Attribution: ad revenue {} {} tracked", record.revenue, record.currency);
}

}  // namespace platform
