#pragma once
// Desktop analytics: every event and user property becomes one line of analytics.jsonl in the data folder,
// parameters in the order given. Owned by the runtime; the clock must outlive it.
#include <filesystem>

#include "engine/core/Clock.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceLog.h"

namespace platform {

class SimulatedAnalytics final : public Analytics {
  public:
    SimulatedAnalytics(const std::filesystem::path& dataFolder, const engine::Clock& clock, std::size_t kept);

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const ServiceLog& Log() const { return log; }

  private:
    const engine::Clock& clock;
    ServiceLog log;
};

}  // namespace platform
