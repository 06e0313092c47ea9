/*
 * Writes analytics calls to a log, one compact JSON object per line. Events and user properties
 * share the log and are told apart by their event or userProperty key.
 */
#include "platform/services/SimulatedAnalytics.h"

#include <nlohmann/json.hpp>

namespace platform {

SimulatedAnalytics::SimulatedAnalytics(const std::filesystem::path& dataFolder, const engine::Clock& clock,
                                       std::size_t kept)
    : clock(clock), log(dataFolder / "analytics.jsonl", kept) {}

void SimulatedAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    // Made an array explicitly, so an event without parameters logs [] rather than null. An array
    // also keeps the order and any repeated names.
    nlohmann::json params = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters) {
        nlohmann::json entry{{"name", p.name}};
        // The type goes along: 1.0 as a double and 1 as an integer are different parameters to the service.
        if (auto* s = std::get_if<std::string>(&p.value))
            entry["string"] = *s;
        else if (auto* i = std::get_if<std::int64_t>(&p.value))
            entry["int"] = *i;
        else
            entry["double"] = std::get<double>(p.value);
        params.push_back(std::move(entry));
    }
    nlohmann::json line{{"time", clock.LocalEpochSeconds()}, {"event", name}, {"params", std::move(params)}};
    log.Append(line.dump());
}

// Adds a line on every call, even when the value has not changed.
void SimulatedAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::json line{{"time", clock.LocalEpochSeconds()}, {"userProperty", name}, {"value", value}};
    log.Append(line.dump());
}

}  // namespace platform
