/*
 * Lets a test play the advert service by hand. Calls from the game only change the recorded fields
 * and raise no event. The test then calls a Fire method, which builds its report from the last
 * entry in shows and invokes the matching event, so a show should be recorded first. Opened,
 * rewarded and closed reports sent before the next show therefore describe the same advert.
 */
#pragma once
// Test double of the advert mediation service: records every call and reports only when the test says so,
// on the test's thread. Readiness and capping are plain fields the test sets.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdMediation.h"

namespace platform {

class ScriptedAdMediation final : public AdMediation {
  public:
    // --- what the test sets
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    // std::less<> lets find take a string_view without building a string.
    std::set<std::string, std::less<>> cappedPlacements;
    double maximalBannerHeight = 50.0;

    // --- what the game did
    bool initCalled = false;
    std::vector<AdKind> initKinds;
    int interstitialLoads = 0;
    std::vector<std::pair<AdKind, std::string>> shows;
    int bannerLoads = 0;
    bool bannerDisplayed = false;

    // Leaves IsInitialized false; only FireInitComplete changes that.
    void Init(std::string_view, std::span<const AdKind> kinds) override {
        initCalled = true;
        initKinds.assign(kinds.begin(), kinds.end());
    }
    bool IsInitialized() const override { return initialized; }
    void ValidateIntegration() override {}
    void SetNetworkTracking(bool) override {}
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    // Recorded even when interstitialReady is false or the placement is capped, so a test can
    // catch a show the game should have held back.
    void ShowInterstitial(std::string_view placement) override {
        shows.emplace_back(AdKind::Interstitial, placement);
    }
    bool IsPlacementCapped(std::string_view placement) const override {
        return cappedPlacements.find(placement) != cappedPlacements.end();
    }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded(std::string_view placement) override {
        shows.emplace_back(AdKind::Rewarded, placement);
    }
    double MaximalAdaptiveBannerHeight(int) const override { return maximalBannerHeight; }
    void LoadBanner(int) override { ++bannerLoads; }
    void DisplayBanner() override { bannerDisplayed = true; }
    void HideBanner() override { bannerDisplayed = false; }
    void SetImpressionListener(std::function<void(const ImpressionData&)> listener) override {
        impressionListener = std::move(listener);
    }

    // --- reports the test sends; they describe the latest show
    void FireInitComplete() {
        // Set before the event, so a handler that asks IsInitialized gets true.
        initialized = true;
        onInitComplete.Invoke();
    }
    void FireOpened() {
        LastKind() == AdKind::Rewarded ? onRewardedOpened.Invoke(LastInfo())
                                       : onInterstitialOpened.Invoke(LastInfo());
    }
    // Does not check the kind: after an interstitial it still raises onRewarded, with that
    // interstitial's details.
    void FireRewarded() { onRewarded.Invoke(LastInfo()); }
    void FireClosed() {
        LastKind() == AdKind::Rewarded ? onRewardedClosed.Invoke(LastInfo())
                                       : onInterstitialClosed.Invoke(LastInfo());
    }
    void FireShowFailed(std::string message) {
        // Every failure carries code 520; only the message varies.
        AdError error{520, std::move(message)};
        LastKind() == AdKind::Rewarded ? onRewardedShowFailed.Invoke(error, LastInfo())
                                       : onInterstitialShowFailed.Invoke(error, LastInfo());
    }
    // On the calling thread; a test that wants the worker-thread path calls it from its own thread.
    void FireImpression(const ImpressionData& data) {
        // Without a listener the impression is dropped, not kept for later.
        if (impressionListener) impressionListener(data);
    }

    AdInfo LastInfo() const {
        AdInfo info;
        // The number of shows serves as the id: the second show gives 2 in all its reports, and 0
        // means nothing has been shown.
        info.showId = shows.size();
        info.kind = LastKind();
        if (!shows.empty()) info.placement = shows.back().second;
        info.adUnit = info.kind == AdKind::Rewarded ? "rewarded_video" : "interstitial";
        info.adNetwork = "scripted_network";
        info.instanceName = "scripted_instance";
        info.revenue = 0.01;
        return info;
    }

  private:
    // The empty check is needed because back() on an empty vector is undefined; with no show,
    // reports go out as interstitial ones.
    AdKind LastKind() const { return shows.empty() ? AdKind::Interstitial : shows.back().first; }
    bool initialized = false;
    std::function<void(const ImpressionData&)> impressionListener;
};

}  // namespace platform
