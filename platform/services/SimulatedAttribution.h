#pragma once
// Desktop attribution: attribution.jsonl in the data folder, and the attribution-changed callback once per
// install (a marker file in the data folder), a set delay after the start. Lines name events by the game's
// event name; no token is ever written. Owned by the runtime; Tick runs every frame with unscaled seconds.
#include <filesystem>

#include "engine/core/Clock.h"
#include "platform/services/Attribution.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/detail/TimerList.h"

namespace platform {

class SimulatedAttribution final : public Attribution {
  public:
    SimulatedAttribution(const AttributionSettings& settings, const ServiceKeys& keys,
                         const std::filesystem::path& dataFolder, const engine::Clock& clock,
                         std::size_t kept);

    void Start(AttributionEnvironment environment, AttributionLogLevel logLevel,
               std::function<void()> onAttributionChanged) override;
    std::string FindEventToken(std::string_view eventName) const override;
    void TrackEvent(std::string_view token,
                    const std::vector<std::pair<std::string, std::string>>& partnerParameters) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    void Tick(double unscaledSeconds) { timers.Advance(unscaledSeconds); }
    bool IsStarted() const { return started; }
    const ServiceLog& Log() const { return log; }

  private:
    AttributionSettings settings;
    ServiceKeys keys;
    std::filesystem::path installMarker;
    const engine::Clock& clock;
    ServiceLog log;
    detail::TimerList timers;
    bool started = false;
    bool verbose = false;
};

}  // namespace platform
