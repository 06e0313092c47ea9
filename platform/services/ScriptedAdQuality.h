#pragma once
// Test double of ad quality: records the start and every revenue report.
#include <vector>

#include "platform/services/AdQuality.h"

namespace platform {

class ScriptedAdQuality final : public AdQuality {
  public:
    int starts = 0;
    std::vector<AdQualityRevenue> revenues;

    void Init(const AdQualityStart&, std::function<void(std::optional<std::string>)> done) override {
        ++starts;
        if (done) done(std::nullopt);
    }
    void ReportRevenue(const AdQualityRevenue& revenue) override { revenues.push_back(revenue); }
};

}  // namespace platform
