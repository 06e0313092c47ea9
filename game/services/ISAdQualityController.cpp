/*
 * Turns an impression's advert unit text into the ad-quality service's type and reports its
 * revenue. The comparison is exact and case-sensitive, so "Rewarded" would be reported as unset,
 * while "banner" returns before any service is looked up. Without current services the report is
 * dropped.
 */
#include "game/services/ISAdQualityController.h"

#include "platform/services/Services.h"

void ISAdQualityController::LogAdRevenue(const std::string& adType, const std::string& placement,
                                         double revenue) {
    using platform::AdQualityAdType;
    if (adType == "banner") return;
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    platform::AdQualityRevenue report;
    report.adType = adType == "interstitial"     ? AdQualityAdType::Interstitial
                    : adType == "video"          ? AdQualityAdType::Video
                    : adType == "rewarded_video" ? AdQualityAdType::RewardedVideo
                    : adType == "rewarded"       ? AdQualityAdType::Rewarded
                                                 : AdQualityAdType::Unset;
    report.placement = placement;
    report.revenue = revenue;
    services->GetAdQuality().ReportRevenue(report);
}
