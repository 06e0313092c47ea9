#pragma once
// The advert mediation service: interstitial, rewarded and adaptive bottom-banner adverts shown by placement
// name, with capping and impression reports. One instance serves the whole run; the runtime owns it.
// Reports are events on the main thread, except the impression report, which comes from a worker thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace platform {

enum class AdKind { Interstitial, Rewarded, Banner };

struct AdError {
    int code = 0;
    std::string message;
};

// The advert a report is about.
struct AdInfo {
    std::uint64_t showId = 0;  // one per shown advert; repeated reports of one advert share it
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    std::string adUnit;  // "interstitial", "rewarded_video" or "banner"
    std::string adNetwork;
    std::string instanceName;
    double revenue = 0.0;  // US dollars
};

struct ImpressionData {
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // --- start-up
    // Starts the service for the given kinds; onInitComplete follows. The key is held, never logged.
    virtual void Init(std::string_view appKey, std::span<const AdKind> kinds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetNetworkTracking(bool track) = 0;

    // --- interstitial
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    // Whether the placement has had its allowed shows within its capping period.
    virtual bool IsPlacementCapped(std::string_view placement) const = 0;

    // --- rewarded (loaded by the service itself)
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded(std::string_view placement) = 0;

    // --- banner
    // Density-independent pixels.
    virtual double MaximalAdaptiveBannerHeight(int screenWidthPx) const = 0;
    // An adaptive banner at the bottom of the screen; onBannerLoaded follows.
    virtual void LoadBanner(int widthPx) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // --- impressions
    // Called on a worker thread for every impression, banner refreshes included. Replaces the previous one.
    virtual void SetImpressionListener(std::function<void(const ImpressionData&)> listener) = 0;

    engine::Event<> onInitComplete;
    engine::Event<> onInterstitialReady;
    engine::Event<AdError> onInterstitialLoadFailed;
    engine::Event<AdInfo> onInterstitialOpened;
    engine::Event<AdInfo> onInterstitialShowSucceeded;
    engine::Event<AdError, AdInfo> onInterstitialShowFailed;
    engine::Event<AdInfo> onInterstitialClosed;
    engine::Event<AdInfo> onRewardedOpened;
    engine::Event<bool> onRewardedAvailabilityChanged;
    engine::Event<AdError> onRewardedLoadFailed;
    engine::Event<AdInfo> onRewarded;
    engine::Event<AdError, AdInfo> onRewardedShowFailed;
    engine::Event<AdInfo> onRewardedClosed;
    engine::Event<> onBannerLoaded;
    engine::Event<AdError> onBannerLoadFailed;
};

}  // namespace platform
