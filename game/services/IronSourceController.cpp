/*
 * Runs interstitial, rewarded and banner adverts through the mediation service and keeps the game
 * moving when a report is late or missing. InitIronSource subscribes to the service's events;
 * ShowAdsFull and ShowReward then each create a request object whose flags make its callbacks run
 * at most once. An advert can be ended by the service's closed report or by a delayed fallback
 * close button, and both lead to the same request. A countdown run by Update spaces out
 * interstitials. One cancellation source serves the fallback button and the reload, so starting
 * either one begins with StopAllTimers wherever the other may be pending.
 */
#include "game/services/IronSourceController.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/AdjustManager.h"
#include "game/services/ISAdQualityController.h"
#include "game/services/LogEventTracking.h"
#include "game/services/detail/CurrentPlay.h"
#include "platform/services/Services.h"
#include "platform/ui/OverlayKit.h"

using platform::AdInfo;
using platform::AdKind;
using platform::AdMediation;

namespace {

// Over the game's UI and pop-ups, under the service's own advert overlay.
constexpr int fallbackSortingOrder = 31000;

}  // namespace

// --- object ------------------------------------------------------------------------------------------------

IronSourceController& IronSourceController::Create() {
    engine::GameObject& root = platform::OverlayKit::RootCanvas("IronSourceController", fallbackSortingOrder,
                                                                engine::CanvasScaleMode::ScaleWithScreenSize);
    auto& controller = root.AddComponent<IronSourceController>();
    platform::LabelStyle style;
    style.fontSize = 40;
    auto button = [&](const char* name, void (IronSourceController::*onClick)()) {
        // The pill and its lip share one holder, so showing and hiding the button moves both.
        engine::RectTransform& holder = platform::OverlayKit::Stretch(name, root.GetTransform());
        engine::Button& b = platform::OverlayKit::PillButton(
            std::string(name) + "Pill", holder.GetTransform(), {1, 1}, {-40, -80}, {160, 96},
            engine::Color{0.2f, 0.2f, 0.25f, 0.85f}, "X", style);
        engine::Ref<IronSourceController> self(controller);
        // The handler lives with the button, which the controller's object owns.
        (void)b.OnClick().Add([self, onClick] {
            if (IronSourceController* c = self.Get()) (c->*onClick)();
        });
        // The holder starts hidden; ShowFallbackButtonLater is what brings it up.
        holder.GetGameObject().SetActive(false);
        return engine::Ref<engine::GameObject>(holder.GetGameObject());
    };
    controller.btnCloseAdFull = button("btnCloseAdFull", &IronSourceController::CloseErrorAdFull);
    controller.btnCloseRewardAds = button("btnCloseRewardAds", &IronSourceController::CloseErrorRewardAds);
    return controller;
}

void IronSourceController::Awake() {
    if (!instance) instance = this;
    // The overlay below hides the banner before it changes to the home scene.
    ZorvManager::hideBanner = &IronSourceController::HideBanner;
}

void IronSourceController::OnDestroy() {
    timers.Cancel();
    // The services may already be gone at shutdown; then there is nothing to unsubscribe from.
    platform::Services* services = platform::Services::Current();
    // The handles belong to the mediation object they were taken from, so they are removed only
    // while that same object is still the current one.
    if (!registeredAds || !services || &services->Ads() != registeredAds) return;
    for (auto& unsubscribe : unsubscribers) unsubscribe(*registeredAds);
    registeredAds->SetImpressionListener(nullptr);
}

AdMediation* IronSourceController::Ads() const {
    platform::Services* services = platform::Services::Current();
    return services ? &services->Ads() : nullptr;
}

void IronSourceController::RunSafely(const Callback& callback, const char* what) {
    // An empty callback is allowed and means the caller has nothing to continue.
    if (!callback) return;
    // A caller's continuation must not cut the controller's own steps short.
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Format("IronSourceController: the {} callback failed: {}", what, e.what());
    }
}

void IronSourceController::SetLoadingVeil(bool shown) {
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (!overlay) return;
    if (shown)
        overlay->ShowLoading();
    else
        overlay->HideLoading();
}

void IronSourceController::MuteSound(bool mute) {
    if (SoundController* sound = SoundController::instance.Get()) sound->MuteBGSound(mute);
}

void IronSourceController::HideFallbackButtons() {
    if (auto* b = btnCloseAdFull.Get()) b->SetActive(false);
    if (auto* b = btnCloseRewardAds.Get()) b->SetActive(false);
}

void IronSourceController::StopAllTimers() {
    timers.Cancel();
    // A cancelled source stays cancelled, so a new one is needed before the next timer takes its
    // token. Call this before timers.Token(), not after, or the timer just started is cancelled
    // with the old ones.
    timers = engine::CancellationTokenSource();
}

engine::Task<void> IronSourceController::ShowFallbackButtonLater(engine::Ref<engine::GameObject> button,
                                                                 engine::CancellationToken token) {
    HideFallbackButtons();
    // StopAllTimers ends this wait when the advert closes in time, so the button comes up only
    // when no close has arrived within the delay.
    co_await engine::Delay(fallbackButtonDelayMs, token);
    if (auto* b = button.Get()) b->SetActive(true);
}

engine::Task<void> IronSourceController::DelayedReload(engine::CancellationToken token) {
    co_await engine::NextFrame(token);
    co_await engine::Delay(reloadDelayMs, token);
    // Readiness is checked after the delay, because an interstitial may have loaded in the
    // meantime.
    if (AdMediation* ads = Ads(); ads && !ads->IsInterstitialReady()) ads->LoadInterstitial();
}

// --- start-up ----------------------------------------------------------------------------------------------

engine::Task<void> IronSourceController::InitIronSource() {
    AdMediation* ads = Ads();
    if (!ads) co_return;
    // Remembered so that OnDestroy can tell whether the current mediation object is the one
    // subscribed to here.
    registeredAds = ads;
    // Subscribed before Init, so a completion reported during that call is not missed.
    auto initComplete = std::make_shared<engine::EventHandle>(
        ads->onInitComplete.Add([this] { OnSdkInitializationCompleted(); }));
    unsubscribers.push_back([initComplete](AdMediation& a) { a.onInitComplete.Remove(*initComplete); });
    const std::array kinds{AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner};
    ads->Init(Configs::ironsource_app_key, kinds);
    // Waits 750 ms when Configs::IsLowDevice is set and 250 ms otherwise. The destroy token ends
    // the wait with the controller, so the handlers below are not registered for an object that is
    // gone.
    co_await engine::Delay(Configs::IsLowDevice ? 750 : 250, GetDestroyCancellationToken());
    ads->ValidateIntegration();
    ads->SetNetworkTracking(true);
    RegisterHandlers(*ads);
}

void IronSourceController::RegisterHandlers(AdMediation& ads) {
    // Subscribes a handler and stores the matching removal. The stored removal refers to the event
    // inside the mediation object, so it may run only while that object exists; OnDestroy checks
    // this first.
    auto keep = [this](auto& event, auto handler) {
        auto handle = std::make_shared<engine::EventHandle>(event.Add(std::move(handler)));
        unsubscribers.push_back([&event, handle](AdMediation&) { event.Remove(*handle); });
    };
    keep(ads.onInterstitialShowFailed,
         [this](platform::AdError, AdInfo) { IsShowingInterstitialAd = false; });
    keep(ads.onInterstitialClosed, [this](AdInfo) { OnInterstitialClosed(); });
    keep(ads.onRewardedOpened, [this](AdInfo info) { OnRewardedOpened(info); });
    keep(ads.onRewardedAvailabilityChanged, [](bool available) {
        engine::Log::Write(available ? "Reward Ad Available" : "Reward Ad Unavailable");
    });
    keep(ads.onRewardedLoadFailed, [](platform::AdError error) {
        engine::Log::Write("XXX OnRewardAdLoadFailedEvent " + error.message);
    });
    keep(ads.onRewarded, [this](AdInfo info) { OnRewarded(info); });
    keep(ads.onRewardedShowFailed, [this](platform::AdError, AdInfo) { OnRewardedShowFailed(); });
    keep(ads.onRewardedClosed, [this](AdInfo info) { OnRewardedClosed(info); });
    engine::Ref<IronSourceController> self(this);
    // Reported on a worker thread: game state is touched only on the main thread.
    ads.SetImpressionListener([self](const platform::ImpressionData& data) {
        engine::MainThread::Post([self, data] {
            if (IronSourceController* c = self.Get()) c->OnImpressionSuccess(data);
        });
    });
}

void IronSourceController::OnSdkInitializationCompleted() {
    AdMediation* ads = Ads();
    if (!ads) return;
    isIronSourecInitialized = true;
    ads->LoadInterstitial();
    platform::Services* services = platform::Services::Current();
    // Ads() returned an object, which proves that the current services exist, so they are not
    // tested again.
    const int width = services->GetDeviceInfo().ScreenWidth();
    Configs::adaptiveBannerHeight = static_cast<float>(ads->MaximalAdaptiveBannerHeight(width));
    ads->LoadBanner(width);
    // The banner is loaded ahead of time but kept out of sight until ShowBanner asks for it.
    ads->HideBanner();
}

// --- interstitial ------------------------------------------------------------------------------------------

void IronSourceController::Update() {
    // With 0.5 seconds left and a frame of 0.6, the count drops to -0.1 and the next line opens
    // the gate in the same frame. The gate then stays open until setCountTimeAds or
    // CheckTimeRewardInter shuts it.
    if (isStartCountTimeCheckAds && timeTocount > 0) timeTocount -= engine::Time::DeltaTime();
    if (timeTocount <= 0) checktimeIsreadyToshowAds = true;
}

void IronSourceController::setCountTimeAds(int time) {
    // -1 stands for the configured pause between interstitials; other values are taken as seconds.
    if (time == -1) time = Configs::time_between_ad;
    HideFallbackButtons();
    checktimeIsreadyToshowAds = false;
    isStartCountTimeCheckAds = true;
    timeTocount = time;
}

void IronSourceController::CheckTimeRewardInter() {
    // A rewarded advert can lengthen the wait but never shorten it. With a configured minimum of
    // 30, 10 seconds left become 30, while 50 seconds left stay 50.
    timeTocount = std::max(timeTocount, static_cast<double>(Configs::time_between_reward_inter));
    checktimeIsreadyToshowAds = false;
    isStartCountTimeCheckAds = true;
}

void IronSourceController::ShowAdsFull(const EventData_AdInteraction& eventData_Ad, Callback showAdsDone,
                                       bool isWait) {
    // The controller works on its own copy, so completing the record later does not change the
    // caller's object.
    ShowAdsFull(std::make_shared<EventData_AdInteraction>(eventData_Ad), std::move(showAdsDone), isWait);
}

void IronSourceController::ShowAdsFull(std::shared_ptr<EventData_AdInteraction> eventData_Ad,
                                       Callback showAdsDone, bool isWait) {
    // Players who get no interstitials still have their continuation run, because the game's flow
    // waits on it whether or not an advert is shown.
    if (Configs::isRemoveAdsFull || Configs::isRemoveAdsFullTemp || Configs::isPremium ||
        Configs::LevelIndex < Configs::lv_show_inter) {
        RunSafely(showAdsDone, "interstitial done");
        StopAllTimers();
        return;
    }
    current_eventData_Ad_Impression = eventData_Ad;
    const std::string placement(EnumName(eventData_Ad->Placement));
    AdMediation* ads = Ads();
    // The countdown gate and the placement cap are tested before readiness, so a request refused
    // here neither reloads an advert nor restarts the countdown.
    if (!checktimeIsreadyToshowAds || !ads || ads->IsPlacementCapped(placement)) {
        RunSafely(showAdsDone, "interstitial done");
        StopAllTimers();
        IsShowingInterstitialAd = false;
        return;
    }
    if (!ads->IsInterstitialReady() || IsShowingInterstitialAd) {
        // The old timers are stopped before DelayedReload takes its token; stopping them
        // afterwards would cancel the reload.
        StopAllTimers();
        RunSafely(showAdsDone, "interstitial done");
        DelayedReload(timers.Token()).Forget();
        setCountTimeAds(Configs::time_between_ad);
        IsShowingInterstitialAd = false;
        return;
    }
    IsShowingInterstitialAd = true;
    HideFallbackButtons();
    // The close handler of an earlier request is replaced; a request still open keeps its own latch.
    currentAdFull = std::make_shared<InterstitialRequest>(InterstitialRequest{std::move(showAdsDone)});
    StopAllTimers();
    ShowFallbackButtonLater(btnCloseAdFull, timers.Token()).Forget();
    if (isWait)
        ShowInterstitialAfterWait(placement, GetDestroyCancellationToken()).Forget();
    else
        ads->ShowInterstitial(placement);
}

engine::Task<void> IronSourceController::ShowInterstitialAfterWait(std::string placement,
                                                                   engine::CancellationToken token) {
    co_await engine::Delay(1000, token);
    if (AdMediation* ads = Ads()) ads->ShowInterstitial(placement);
}

void IronSourceController::FinishInterstitial(const std::shared_ptr<InterstitialRequest>& request) {
    if (!request || request->finished) return;
    // Set before the callback runs, so a close that arrives from inside the callback finds the
    // request already finished.
    request->finished = true;
    RunSafely(request->done, "interstitial done");
}

void IronSourceController::OnInterstitialClosed() {
    // The fallback button already finished this request: its close report changes nothing.
    if (!currentAdFull || currentAdFull->finished) return;
    SetLoadingVeil(false);
    // Cancels the pending fallback button, and must come before the reload below takes a token
    // from the new source.
    StopAllTimers();
    HideFallbackButtons();
    FinishInterstitial(currentAdFull);
    DelayedReload(timers.Token()).Forget();
    setCountTimeAds(Configs::time_between_ad);
    IsShowingInterstitialAd = false;
}

// The player's way out when no close report comes. It finishes the request itself, so
// OnInterstitialClosed ignores a report that arrives later. The button is hidden by
// setCountTimeAds.
void IronSourceController::CloseErrorAdFull() {
    FinishInterstitial(currentAdFull);
    DelayedReload(timers.Token()).Forget();
    setCountTimeAds(-1);
    SetLoadingVeil(false);
    MuteSound(false);
    IsShowingInterstitialAd = false;
}

// --- rewarded ----------------------------------------------------------------------------------------------

bool IronSourceController::RewardAdAvailable(TrackingPlacement) {
    platform::Services* services = platform::Services::Current();
    // The placement argument is not used: the answer is the same for every placement and does not
    // include its cap, which ShowReward tests separately.
    return services && services->Ads().IsRewardedAvailable();
}

void IronSourceController::ShowReward(const EventData_AdInteraction& eventData_Ad_Impression,
                                      Callback showRewardDone, Callback closeEvent) {
    ShowReward(std::make_shared<EventData_AdInteraction>(eventData_Ad_Impression), std::move(showRewardDone),
               std::move(closeEvent));
}

void IronSourceController::ShowReward(std::shared_ptr<EventData_AdInteraction> eventData_Ad_Impression,
                                      Callback showRewardDone, Callback closeEvent) {
    current_eventData_Ad_Impression = eventData_Ad_Impression;
    // The impression and the reward share one record, so details written for one report are still
    // there when the other is sent.
    current_eventData_Ad_Reward_Completed = eventData_Ad_Impression;
    const std::string placement(EnumName(eventData_Ad_Impression->Placement));
    AdMediation* ads = Ads();
    // Neither callback runs on this return. Sound, veil and the previous request are still
    // untouched at this point.
    if (!ads || !ads->IsRewardedAvailable() || ads->IsPlacementCapped(placement)) return;
    HideFallbackButtons();
    MuteSound(true);
    StopAllTimers();
    SetLoadingVeil(true);
    // Started after StopAllTimers, so the button belongs to this request and an earlier request's
    // timer cannot bring it up.
    ShowFallbackButtonLater(btnCloseRewardAds, timers.Token()).Forget();
    // The previous request's callbacks are dropped with it; late reports of its advert are not this one's.
    if (currentReward && currentReward->showId != 0) replacedRewardShowId = currentReward->showId;
    currentReward =
        std::make_shared<RewardRequest>(RewardRequest{std::move(showRewardDone), std::move(closeEvent)});
    iswatchCompeleAds = false;
    isCheckRewardedEvent = false;
    ads->ShowRewarded(placement);
}

// Ties service reports to the current request. A new request has showId 0 and adopts the id of the
// first report that is not from the replaced advert. If advert 7 was replaced, a late report with
// 7 is refused, the first report with 8 sets showId to 8, and from then on only 8 is accepted.
bool IronSourceController::IsCurrentRewardedAdvert(const AdInfo& info) {
    if (!currentReward || info.showId == replacedRewardShowId) return false;
    if (currentReward->showId == 0) currentReward->showId = info.showId;
    return info.showId == currentReward->showId;
}

void IronSourceController::OnRewardedOpened(const AdInfo& info) {
    if (!IsCurrentRewardedAdvert(info)) return;
    iswatchCompeleAds = false;
    isCheckRewardedEvent = false;
    CountDayZeroRewarded();
}

// The reward and closed reports may come in either order. If the reward comes first, it sets
// iswatchCompeleAds and CloseRewarded pays; if the close comes first, it sets isCheckRewardedEvent
// and the payment happens here.
void IronSourceController::OnRewarded(const AdInfo& info) {
    if (!IsCurrentRewardedAdvert(info)) return;
    // A repeated report of the same advert is neither sent nor paid again.
    if (info.showId == lastRewardReportShowId) return;
    lastRewardReportShowId = info.showId;
    iswatchCompeleAds = true;
    // The lives and story are read again now, since they may have changed since the request was
    // made.
    if (EventData_AdInteraction* record = current_eventData_Ad_Reward_Completed.get()) {
        record->Ad_platform = "IronSource";
        record->num_lives = services_detail::CurrentLives();
        record->story = services_detail::CurrentStory();
        record->Ad_source = info.adNetwork;
        record->Ad_unit_name = info.instanceName;
        record->currency = "USD";
        record->value = info.revenue;
        LogEventTracking::TrackEvent_ad_reward_completed(*record);
    }
    if (!isCheckRewardedEvent) return;
    // It closed first: the reward report is what pays.
    isCheckRewardedEvent = false;
    SetLoadingVeil(false);
    MuteSound(false);
    PayReward();
    CheckTimeRewardInter();
}

void IronSourceController::OnRewardedClosed(const AdInfo& info) {
    if (IsCurrentRewardedAdvert(info)) CloseRewarded();
}

void IronSourceController::CloseErrorRewardAds() {
    // Without a request there is nothing to close, and CloseRewarded reads currentReward without
    // testing it.
    if (currentReward) CloseRewarded();
}

// Requires a current request; OnRewardedClosed gets that guarantee from IsCurrentRewardedAdvert,
// which refuses reports when there is none.
void IronSourceController::CloseRewarded() {
    // The fallback button and the closed report share this step; only the first one counts.
    if (currentReward->closed) return;
    currentReward->closed = true;
    SetLoadingVeil(false);
    MuteSound(false);
    StopAllTimers();
    if (iswatchCompeleAds) {
        isCheckRewardedEvent = false;
        // The countdown is restarted before the reward callback, so an interstitial requested from
        // inside that callback is skipped.
        CheckTimeRewardInter();
        PayReward();
    } else {
        // The reward report may still follow. If it does, OnRewarded pays this request even though
        // closeEvent has already run, so callers must accept both callbacks in that order.
        isCheckRewardedEvent = true;
        RunSafely(currentReward->closeEvent, "rewarded close");
    }
    HideFallbackButtons();
}

void IronSourceController::OnRewardedShowFailed() {
    // Only the veil and the mute are undone. The fallback timer keeps running, so its button still
    // appears, and pressing it runs the close step with the request's closeEvent.
    SetLoadingVeil(false);
    MuteSound(false);
}

void IronSourceController::PayReward() {
    if (!currentReward || currentReward->paid) return;
    // Marked before the callback, so a second attempt to pay, even from inside it, does nothing.
    currentReward->paid = true;
    RunSafely(currentReward->showRewardDone, "reward");
}

void IronSourceController::CountDayZeroRewarded() {
    const std::int64_t firstStart = engine::Prefs::GetInt64(FIRST_TIME_JOIN_GAME, 0);
    // A missing first-start time reads as 0, which makes the elapsed time huge, so nothing is
    // counted.
    if (TGlobal::GetUnixTime() - firstStart > dayZeroSeconds) return;
    const int n = engine::Prefs::GetInt(DAY_0_REWARD_IMPS, 0) + 1;
    engine::Prefs::SetInt(DAY_0_REWARD_IMPS, n);
    // The count is stored for each advert opened in the window, but only these counts are logged.
    // The third advert reads 2, stores 3 and sends "d0_ad_reward_3imps"; the sixth is stored
    // without an event.
    for (int milestone : {1, 2, 3, 4, 5, 10, 15, 20})
        if (n == milestone)
            LogEventTracking::d0_ad_reward_Ximps("d0_ad_reward_" + std::to_string(n) + "imps");
}

// --- banner and revenue ------------------------------------------------------------------------------------

void IronSourceController::ShowBanner() {
    platform::Services* services = platform::Services::Current();
    // The purchase flag is read on each call, so a player who has just removed adverts gets no
    // banner the next time one is requested.
    if (services && !Configs::isRemoveAdsFull) services->Ads().DisplayBanner();
}

void IronSourceController::HideBanner() {
    if (platform::Services* services = platform::Services::Current()) services->Ads().HideBanner();
}

void IronSourceController::OnImpressionSuccess(const platform::ImpressionData& data) {
    const double revenue = data.revenue;
    // Revenue is forwarded before the record is looked at, so impressions that arrive before the
    // first advert request are still reported.
    ISAdQualityController::LogAdRevenue(data.adUnit, data.placement, revenue);
    if (AdjustManager* adjust = AdjustManager::instance.Get())
        adjust->OnImpression(data.adNetwork, revenue, data.adUnit, data.placement);
    EventData_AdInteraction* record = current_eventData_Ad_Impression.get();
    if (!record) return;
    record->Ad_platform = "IronSource";
    record->Ad_source = data.adNetwork;
    // An impression without an instance name is logged under its advert unit, so the field is
    // empty only when both are.
    record->Ad_unit_name = data.instanceName.empty() ? data.adUnit : data.instanceName;
    // Other units keep the format the caller chose when it made the request.
    if (data.adUnit == "banner") record->Ad_format = ad_format::Banner;
    record->currency = "USD";
    record->num_lives = services_detail::CurrentLives();
    record->value = revenue;
    LogEventTracking::TrackEvent_ad_impression(*record);
}
