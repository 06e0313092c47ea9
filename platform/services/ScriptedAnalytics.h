/*
 * Copies each logged event and each property change into public vectors in call order, so a test
 * can inspect them after the caller's views have gone.
 */
#pragma once
// Test double of analytics: keeps every event and user property in memory.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Analytics.h"

namespace platform {

class ScriptedAnalytics final : public Analytics {
  public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
        events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    }
    // A property set twice leaves two entries; the last one is the newest.
    void SetUserProperty(std::string_view name, std::string_view value) override {
        userProperties.emplace_back(name, value);
    }
};

}  // namespace platform
