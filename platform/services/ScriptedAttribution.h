/*
 * Stores tracked events and revenue records in call order, looks event tokens up in a map the test
 * fills, and holds the callback from Start until FireAttributionChanged runs it.
 */
#pragma once
// Test double of attribution: records what was tracked; the test raises the attribution change by hand.
#include <map>
#include <utility>
#include <vector>

#include "platform/services/Attribution.h"

namespace platform {

class ScriptedAttribution final : public Attribution {
  public:
    struct Event {
        std::string token;
        std::vector<std::pair<std::string, std::string>> partnerParameters;
    };
    std::map<std::string, std::string, std::less<>> eventTokens;  // by event name
    int starts = 0;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    std::vector<Event> events;
    std::vector<AdRevenueRecord> revenues;

    void Start(AttributionEnvironment env, AttributionLogLevel, std::function<void()> onChanged) override {
        ++starts;
        environment = env;
        attributionChanged = std::move(onChanged);
    }
    // The map's transparent std::less<> lets find take the string_view without building a string.
    // An unknown name yields an empty token, not an error.
    std::string FindEventToken(std::string_view eventName) const override {
        auto it = eventTokens.find(eventName);
        return it == eventTokens.end() ? std::string() : it->second;
    }
    void TrackEvent(std::string_view token,
                    const std::vector<std::pair<std::string, std::string>>& partnerParameters) override {
        events.push_back({std::string(token), partnerParameters});
    }
    void TrackAdRevenue(const AdRevenueRecord& record) override { revenues.push_back(record); }

    // Does nothing before Start has supplied a callback. The callback stays in place afterwards,
    // so a test can raise several changes.
    void FireAttributionChanged() {
        if (attributionChanged) attributionChanged();
    }

  private:
    std::function<void()> attributionChanged;
};

}  // namespace platform
