#pragma once
// The ad-quality service: an optional start and per-impression revenue reports of a self-mediated
// integration. Reports need no start. Owned by the runtime; main thread.
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class AdQualityAdType { Unset, Interstitial, Video, RewardedVideo, Rewarded };

struct AdQualityRevenue {
    AdQualityAdType adType = AdQualityAdType::Unset;
    std::string mediationNetwork = "self_mediated";
    std::string placement;
    double revenue = 0.0;  // US dollars
};

struct AdQualityStart {
    std::string userId;
    bool coppa = false;
    bool testMode = false;
};

class AdQuality {
  public:
    virtual ~AdQuality() = default;
    // Uses the advert app key of the settings; done gets an error text on failure.
    virtual void Init(const AdQualityStart& start,
                      std::function<void(std::optional<std::string> error)> done) = 0;
    virtual void ReportRevenue(const AdQualityRevenue& revenue) = 0;
};

}  // namespace platform
