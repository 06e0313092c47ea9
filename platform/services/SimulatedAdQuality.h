#pragma once
// Desktop ad quality: ad_revenue.jsonl in the data folder. Owned by the runtime; main thread.
#include <filesystem>

#include "engine/core/Clock.h"
#include "platform/services/AdQuality.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class SimulatedAdQuality final : public AdQuality {
  public:
    SimulatedAdQuality(const ServiceKeys& keys, const std::filesystem::path& dataFolder,
                       const engine::Clock& clock, std::size_t kept);

    void Init(const AdQualityStart& start, std::function<void(std::optional<std::string>)> done) override;
    void ReportRevenue(const AdQualityRevenue& revenue) override;

    const ServiceLog& Log() const { return log; }

  private:
    bool hasAppKey;
    const engine::Clock& clock;
    ServiceLog log;
};

}  // namespace platform
