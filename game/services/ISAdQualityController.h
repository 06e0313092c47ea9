#pragma once
// Revenue reports of every non-banner advert impression to the ad-quality service. Stateless; the service
// needs no start for its reports. Main thread only.
#include <string>

class ISAdQualityController {
  public:
    // adType is the impression's ad unit: "interstitial", "video", "rewarded_video" or "rewarded" choose the
    // report's type, any other text leaves it unset, and "banner" sends nothing.
    static void LogAdRevenue(const std::string& adType, const std::string& placement, double revenue);
};
