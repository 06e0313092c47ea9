#pragma once
// The one gateway to the advert mediation service: starts it after consent, keeps the interstitial
// cool-down on scaled game time, shows interstitials and rewarded adverts at named placements, shows and
// hides the bottom banner and forwards every impression's revenue. One instance serves the whole run on an
// object kept across scene loads; the first one created keeps `instance`. Main thread only.
//
// Every interstitial request ends in its done callback exactly once, whether or not an advert showed. A
// rewarded request pays its reward callback at most once, and only for an advert the service reported as
// watched, whatever order and number of reward and close reports arrive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/TrackingPlacement.h"

namespace platform {
class AdMediation;
struct AdInfo;
struct AdError;
struct ImpressionData;
}  // namespace platform

class IronSourceController : public engine::Component {
  public:
    using Callback = std::function<void()>;

    static inline engine::Ref<IronSourceController> instance;

    // The object with its two fallback close buttons, kept across scene loads.
    static IronSourceController& Create();

    // --- start-up
    // Started once after consent and not awaited.
    engine::Task<void> InitIronSource();

    // --- interstitial
    // showAdsDone runs before the call returns when no advert is shown, else when it closes or the fallback
    // button is tapped. isWait waits 1000 ms before the show.
    void ShowAdsFull(std::shared_ptr<EventData_AdInteraction> eventData_Ad, Callback showAdsDone,
                     bool isWait = false);
    void ShowAdsFull(const EventData_AdInteraction& eventData_Ad, Callback showAdsDone, bool isWait = false);
    // The fallback close of an interstitial that never reported its close.
    void CloseErrorAdFull();
    // Restarts the cool-down with `time` seconds; -1 means Configs::time_between_ad.
    void setCountTimeAds(int time);
    // After a rewarded advert: at least Configs::time_between_reward_inter seconds of cool-down left.
    void CheckTimeRewardInter();

    // --- rewarded
    // showRewardDone grants the reward; closeEvent (may be empty) runs when the advert closes unrewarded.
    // Nothing happens when no advert is available or the placement is capped.
    void ShowReward(std::shared_ptr<EventData_AdInteraction> eventData_Ad_Impression, Callback showRewardDone,
                    Callback closeEvent = {});
    void ShowReward(const EventData_AdInteraction& eventData_Ad_Impression, Callback showRewardDone,
                    Callback closeEvent = {});
    // The same answer for every placement.
    static bool RewardAdAvailable(TrackingPlacement placement);
    // The fallback close of a rewarded advert that never returned: the closed report's steps.
    void CloseErrorRewardAds();

    // --- banner (neither loads anything)
    static void ShowBanner();
    static void HideBanner();

    // --- interstitial state
    bool checktimeIsreadyToshowAds = false;  // the cool-down has elapsed
    bool isStartCountTimeCheckAds = false;   // the cool-down count runs
    double timeTocount = 0;                  // seconds of cool-down left, scaled time
    bool IsShowingInterstitialAd = false;
    bool isIronSourecInitialized = false;
    std::shared_ptr<EventData_AdInteraction> current_eventData_Ad_Impression;

    // --- rewarded state
    bool iswatchCompeleAds = false;     // the reward of the advert now open was reported
    bool isCheckRewardedEvent = false;  // it closed before its reward; a reward report now pays
    std::shared_ptr<EventData_AdInteraction> current_eventData_Ad_Reward_Completed;

    // The fallback close buttons, hidden unless their timer shows them.
    engine::Ref<engine::GameObject> btnCloseAdFull;
    engine::Ref<engine::GameObject> btnCloseRewardAds;

    static constexpr int fallbackButtonDelayMs = 5000;
    static constexpr int reloadDelayMs = 2000;
    static constexpr std::int64_t dayZeroSeconds = 86399;
    static constexpr const char* DAY_0_REWARD_IMPS = "DAY_0_REWARD_IMPS";
    static constexpr const char* FIRST_TIME_JOIN_GAME = "FIRST_TIME_JOIN_GAME";

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // One interstitial shown; its done runs once, from the close report or the fallback button.
    struct InterstitialRequest {
        Callback done;
        bool finished = false;
    };
    // One rewarded advert; bound to the service's show id by its first report.
    struct RewardRequest {
        Callback showRewardDone;
        Callback closeEvent;
        std::uint64_t showId = 0;
        bool paid = false;
        bool closed = false;
    };

    platform::AdMediation* Ads() const;
    void RegisterHandlers(platform::AdMediation& ads);
    void StopAllTimers();
    void HideFallbackButtons();
    static void SetLoadingVeil(bool shown);
    static void MuteSound(bool mute);
    static void RunSafely(const Callback& callback, const char* what);
    void FinishInterstitial(const std::shared_ptr<InterstitialRequest>& request);

    engine::Task<void> ShowFallbackButtonLater(engine::Ref<engine::GameObject> button,
                                               engine::CancellationToken token);
    engine::Task<void> DelayedReload(engine::CancellationToken token);
    engine::Task<void> ShowInterstitialAfterWait(std::string placement, engine::CancellationToken token);

    void OnSdkInitializationCompleted();
    void OnInterstitialClosed();
    void OnRewardedOpened(const platform::AdInfo& info);
    void OnRewarded(const platform::AdInfo& info);
    void OnRewardedClosed(const platform::AdInfo& info);
    void OnRewardedShowFailed();
    void CloseRewarded();
    bool IsCurrentRewardedAdvert(const platform::AdInfo& info);
    void PayReward();
    void CountDayZeroRewarded();
    void OnImpressionSuccess(const platform::ImpressionData& data);

    engine::CancellationTokenSource timers;  // the shared pending-timer set: stopping one stops them all
    std::shared_ptr<InterstitialRequest> currentAdFull;
    std::shared_ptr<RewardRequest> currentReward;
    std::uint64_t lastRewardReportShowId = 0;  // the advert whose reward was already reported
    std::uint64_t replacedRewardShowId = 0;    // the advert of the request the current one replaced

    platform::AdMediation* registeredAds = nullptr;
    std::vector<std::function<void(platform::AdMediation&)>> unsubscribers;
};
