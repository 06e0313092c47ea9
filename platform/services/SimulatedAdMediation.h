#pragma once
// The desktop advert mediation service: inventory, fill, capping and outcomes come from the settings; shown
// adverts are the AdOverlay a presenter draws. Owned by the runtime; Tick runs every frame on the main thread
// with unscaled seconds, since the game's time scale does not stop an advert on the phone.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "engine/core/Clock.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/BannerStrip.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/detail/TimerList.h"

namespace platform {

class SimulatedAdMediation final : public AdMediation {
  public:
    // clock and presenter must outlive the service.
    SimulatedAdMediation(const AdSettings& settings, const engine::Clock& clock, AdPresenter& presenter);

    void Init(std::string_view appKey, std::span<const AdKind> kinds) override;
    bool IsInitialized() const override { return initialized; }
    void ValidateIntegration() override;
    void SetNetworkTracking(bool track) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(std::string_view placement) override;
    bool IsPlacementCapped(std::string_view placement) const override;

    bool IsRewardedAvailable() const override { return rewardedReady; }
    void ShowRewarded(std::string_view placement) override;

    double MaximalAdaptiveBannerHeight(int screenWidthPx) const override;
    void LoadBanner(int widthPx) override;
    void DisplayBanner() override;
    void HideBanner() override;

    void SetImpressionListener(std::function<void(const ImpressionData&)> listener) override;

    // --- desktop side
    // Advances loads, start-up and the advert countdown, lets the presenter draw, and reports a close.
    void Tick(double unscaledSeconds);
    // The overlay's close button, for the UI's button handler and for tests.
    void PressClose();
    const AdOverlay& Overlay() const { return overlay; }
    const BannerStrip& Banner() const { return banner; }

  private:
    const AdUnitSettings& Unit(AdKind kind) const;
    void Show(AdKind kind, std::string_view placement);
    void LoadRewarded();
    bool DrawFill(const AdUnitSettings& unit);
    void ReportCloseIfPressed();
    void PostImpression(const AdInfo& info);
    void BannerImpression();

    AdSettings settings;
    const engine::Clock& clock;
    AdPresenter& presenter;
    detail::TimerList timers;
    std::mt19937 fillRandom;

    bool initStarted = false;
    bool initialized = false;
    bool interstitialReady = false;
    bool interstitialLoading = false;
    bool rewardedReady = false;
    bool rewardedLoading = false;
    bool servesRewarded = false;

    AdOverlay overlay;
    AdInfo current;  // the advert on screen
    std::uint64_t nextShowId = 0;
    std::map<std::string, std::deque<std::int64_t>, std::less<>> showTimes;  // UTC seconds, per placement

    BannerStrip banner;
    double bannerRefreshLeft = 0.0;

    std::mutex listenerMutex;
    std::function<void(const ImpressionData&)> impressionListener;
    ServiceWorker worker;  // last: joined first, before anything its jobs read
};

}  // namespace platform
