/*
 * Plays an advert service with timers and seeded chance in place of a network. After Init has
 * completed, loads finish through timers that Tick advances, a show uses up a loaded advert and
 * opens the overlay, and closing the overlay leads to the final reports. Impressions take another
 * path: they go through the worker and reach the listener on its thread. The ready and loading
 * flags, the overlay and the banner have no lock and belong to the main thread; the listener is
 * shared under its mutex.
 */
#include "platform/services/SimulatedAdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace platform {

namespace {

// Error codes as a mediation service reports them; only their texts matter to the game.
constexpr int notInitialised = 508;
// Used both for a load that found nothing and for a show with nothing loaded.
constexpr int noFill = 509;
constexpr int alreadyShowing = 510;
constexpr int placementCapped = 524;
constexpr int showFailure = 520;
constexpr const char* bannerPlacement = "DefaultBanner";

const char* AdUnitName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded_video";
        case AdKind::Banner:
            return "banner";
    }
    return "";
}

}  // namespace

SimulatedAdMediation::SimulatedAdMediation(const AdSettings& settings, const engine::Clock& clock,
                                           AdPresenter& presenter)
    : settings(settings), clock(clock), presenter(presenter), fillRandom(settings.seed) {}

// An empty key leaves initStarted false, so Init can be called again with a real one. A simulated
// failure leaves it true: later calls are refused, onInitComplete never fires, and loads and shows
// keep failing as not initialised.
void SimulatedAdMediation::Init(std::string_view appKey, std::span<const AdKind> kinds) {
    if (initStarted) {
        engine::Log::Write("Advert mediation: already started");
        return;
    }
    if (appKey.empty()) {
        engine::Log::Write("Advert mediation: no app key given; not started");
        return;
    }
    initStarted = true;
    servesRewarded = std::find(kinds.begin(), kinds.end(), AdKind::Rewarded) != kinds.end();
    if (settings.initFails) {
        engine::Log::Write("Advert mediation: simulated start-up failure");
        return;
    }
    engine::Log::Write("Advert mediation: starting");
    timers.After(settings.initDelaySeconds, [this] {
        // Set before the event, so a handler can call LoadInterstitial or LoadBanner straight
        // away.
        initialized = true;
        engine::Log::Write("Advert mediation: started");
        onInitComplete.Invoke();
        if (servesRewarded) LoadRewarded();
    });
}

void SimulatedAdMediation::ValidateIntegration() {
    engine::Log::Write("Advert mediation: integration of the simulated service is complete");
}

void SimulatedAdMediation::SetNetworkTracking(bool track) {
    engine::Log::Format("Advert mediation: network state tracking {}", track ? "on" : "off");
}

const AdUnitSettings& SimulatedAdMediation::Unit(AdKind kind) const {
    return kind == AdKind::Rewarded ? settings.rewarded : settings.interstitial;
}

bool SimulatedAdMediation::DrawFill(const AdUnitSettings& unit) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(fillRandom) < unit.fillRate;
}

void SimulatedAdMediation::LoadInterstitial() {
    if (!initialized) {
        onInterstitialLoadFailed.Invoke(AdError{notInitialised, "Mediation not initialised"});
        return;
    }
    // A repeated request is dropped without an event; the caller hears only from the load already
    // running.
    if (interstitialReady || interstitialLoading) return;
    interstitialLoading = true;
    timers.After(settings.interstitial.loadDelaySeconds, [this] {
        // Cleared before either report, so a failure handler can ask for another load at once.
        interstitialLoading = false;
        if (!DrawFill(settings.interstitial)) {
            onInterstitialLoadFailed.Invoke(AdError{noFill, "No ads to show"});
            return;
        }
        interstitialReady = true;
        onInterstitialReady.Invoke();
    });
}

// Has no check for initialisation because its callers run after it: the start-up timer, Show past
// its own check, and the retry below. With a delay of 5 seconds, a load that fails at 5 starts
// again at 10 and reports at 15.
void SimulatedAdMediation::LoadRewarded() {
    if (rewardedReady || rewardedLoading) return;
    rewardedLoading = true;
    timers.After(settings.rewarded.loadDelaySeconds, [this] {
        rewardedLoading = false;
        if (!DrawFill(settings.rewarded)) {
            onRewardedLoadFailed.Invoke(AdError{noFill, "No ads to show"});
            // A rewarded service keeps trying on its own.
            timers.After(settings.rewarded.loadDelaySeconds, [this] { LoadRewarded(); });
            return;
        }
        rewardedReady = true;
        onRewardedAvailabilityChanged.Invoke(true);
    });
}

// Counts shows younger than the period. With maxShows 2 and a period of 60, shows at 100 and 130
// cap the placement at 150 (ages 50 and 20); at 160 the first is exactly 60 old, no longer counts,
// and showing is allowed again. A placement with no rule or no shows is not capped.
bool SimulatedAdMediation::IsPlacementCapped(std::string_view placement) const {
    auto cap = settings.capping.find(std::string(placement));
    if (cap == settings.capping.end()) return false;
    auto shows = showTimes.find(placement);
    if (shows == showTimes.end()) return false;
    const std::int64_t now = clock.UtcEpochSeconds();
    const auto recent = std::count_if(shows->second.begin(), shows->second.end(), [&](std::int64_t t) {
        return static_cast<double>(now - t) < cap->second.periodSeconds;
    });
    return recent >= cap->second.maxShows;
}

void SimulatedAdMediation::ShowInterstitial(std::string_view placement) {
    Show(AdKind::Interstitial, placement);
}

void SimulatedAdMediation::ShowRewarded(std::string_view placement) {
    Show(AdKind::Rewarded, placement);
}

// The checks run before the advert is used up, so a show refused for capping or an open overlay
// leaves the loaded advert for later. Failure reports carry showId 0, since an id is given only to
// shows that open.
void SimulatedAdMediation::Show(AdKind kind, std::string_view placement) {
    const AdUnitSettings& unit = Unit(kind);
    AdInfo info{0,           kind, std::string(placement), AdUnitName(kind), unit.network, unit.instanceName,
                unit.revenue};
    auto fail = [&](int code, const char* message) {
        if (kind == AdKind::Interstitial)
            onInterstitialShowFailed.Invoke(AdError{code, message}, info);
        else
            onRewardedShowFailed.Invoke(AdError{code, message}, info);
    };
    if (!initialized) return fail(notInitialised, "Mediation not initialised");
    if (overlay.GetState() != AdOverlay::State::Hidden)
        return fail(alreadyShowing, "An advert is already showing");
    if (IsPlacementCapped(placement)) return fail(placementCapped, "Placement capped");
    // A reference, so clearing it below changes the member itself.
    bool& ready = kind == AdKind::Interstitial ? interstitialReady : rewardedReady;
    if (!ready) return fail(noFill, "No ads to show");

    // Showing uses the loaded advert up, whether or not the show works.
    ready = false;
    if (kind == AdKind::Rewarded) {
        onRewardedAvailabilityChanged.Invoke(false);
        // Works only after ready is cleared; otherwise LoadRewarded would return at once.
        LoadRewarded();
    }
    // Fails before the time is recorded, so a failed show does not count towards the cap.
    if (unit.showFails) return fail(showFailure, "Simulated show failure");

    auto& times = showTimes[std::string(placement)];
    times.push_back(clock.UtcEpochSeconds());
    if (times.size() > 64) times.pop_front();  // more than any capping rule counts

    info.showId = ++nextShowId;
    current = info;
    // Opened before the events, so a handler that tries to show another advert is told one is
    // already showing.
    overlay.Open(kind, info.placement, unit.countdownSeconds);
    if (kind == AdKind::Interstitial) {
        onInterstitialOpened.Invoke(info);
        onInterstitialShowSucceeded.Invoke(info);
    } else {
        onRewardedOpened.Invoke(info);
    }
    PostImpression(info);
}

void SimulatedAdMediation::PressClose() {
    overlay.PressClose();
    ReportCloseIfPressed();
}

void SimulatedAdMediation::ReportCloseIfPressed() {
    if (!overlay.IsClosed()) return;
    // Read before Dismiss and the reports, because a handler may open the next advert and
    // overwrite both the overlay and current.
    const bool earned = overlay.IsEarned();
    const AdKind kind = overlay.Kind();
    const AdInfo info = current;
    // Hidden before the reports, so a handler may show the next advert.
    overlay.Dismiss();
    const bool reportClose = !Unit(kind).neverCloses;
    if (!reportClose) engine::Log::Write("Advert mediation: simulated advert left without a closed report");
    if (kind == AdKind::Interstitial) {
        if (reportClose) onInterstitialClosed.Invoke(info);
        return;
    }
    // The settings decide the order: Close before Reward means the game hears of the close first.
    // The reward needs an earned overlay but not a close report, so a neverCloses advert can still
    // pay out.
    for (RewardedReport report : settings.rewardedReportOrder) {
        if (report == RewardedReport::Reward && earned) onRewarded.Invoke(info);
        if (report == RewardedReport::Close && reportClose) onRewardedClosed.Invoke(info);
    }
}

double SimulatedAdMediation::MaximalAdaptiveBannerHeight(int) const {
    return settings.bannerHeight;
}

void SimulatedAdMediation::LoadBanner(int widthPx) {
    if (!initialized) {
        onBannerLoadFailed.Invoke(AdError{notInitialised, "Mediation not initialised"});
        return;
    }
    banner.widthPx = widthPx;
    banner.heightDp = settings.bannerHeight;
    timers.After(settings.bannerLoadDelaySeconds, [this] {
        if (settings.bannerLoadFails) {
            onBannerLoadFailed.Invoke(AdError{noFill, "No ads to show"});
            return;
        }
        // A load that replaces a banner already on screen posts no impression here; the refresh in
        // Tick takes care of those.
        const bool wasOnScreen = banner.IsOnScreen();
        banner.loaded = true;
        onBannerLoaded.Invoke();
        if (!wasOnScreen && banner.IsOnScreen()) BannerImpression();
    });
}

void SimulatedAdMediation::DisplayBanner() {
    if (banner.displayed) return;
    banner.displayed = true;
    if (banner.IsOnScreen()) BannerImpression();
}

void SimulatedAdMediation::HideBanner() {
    banner.displayed = false;
}

// Restarts the refresh period from its full length, so time past the end of the last one is not
// carried over.
void SimulatedAdMediation::BannerImpression() {
    bannerRefreshLeft = settings.bannerRefreshSeconds;
    PostImpression(AdInfo{0, AdKind::Banner, bannerPlacement, AdUnitName(AdKind::Banner),
                          settings.interstitial.network, "simulated_banner", settings.bannerRevenue});
}

void SimulatedAdMediation::SetImpressionListener(std::function<void(const ImpressionData&)> listener) {
    std::lock_guard lock(listenerMutex);
    impressionListener = std::move(listener);
}

// The data is captured by value because the job runs later, on the worker thread.
void SimulatedAdMediation::PostImpression(const AdInfo& info) {
    ImpressionData data{info.adUnit, info.adNetwork, info.instanceName, info.placement, info.revenue};
    worker.Post(settings.impressionDelaySeconds, [this, data] {
        std::function<void(const ImpressionData&)> listener;
        {
            std::lock_guard lock(listenerMutex);
            // Copied under the lock and called outside it, so a listener may itself call
            // SetImpressionListener without deadlock. The old listener can still be running just
            // after it was replaced.
            listener = impressionListener;
        }
        if (listener) listener(data);
    });
}

void SimulatedAdMediation::Tick(double unscaledSeconds) {
    // Timers go first, so an advert opened by a load handler is advanced and drawn in the same
    // frame.
    timers.Advance(unscaledSeconds);
    if (overlay.IsOnScreen()) {
        overlay.Advance(unscaledSeconds);
        presenter.PresentOverlay(overlay);
        ReportCloseIfPressed();
    }
    // A refresh setting of 0 turns repeats off; the first impression is still posted. The
    // countdown stands still while the banner is off screen.
    if (banner.IsOnScreen() && settings.bannerRefreshSeconds > 0.0) {
        bannerRefreshLeft -= unscaledSeconds;
        // Taking 0.1 from 1.0 ten times leaves about 1.4e-16, which a test against 0 would miss
        // until the next frame.
        if (bannerRefreshLeft <= 1e-6) BannerImpression();  // frame steps do not sum exactly
    }
    presenter.PresentBanner(banner);
}

}  // namespace platform
