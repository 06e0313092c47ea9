// The desktop advert service: inventory, overlay outcomes, report order, capping, impressions and banner.
#include "platform/services/SimulatedAdMediation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "WaitGroup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/services/HeadlessAdPresenter.h"

namespace platform {
namespace {

constexpr AdKind allKinds[] = {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner};

// Short times that fit the fixture's 0.1 s frames. Start-up and a load take 0.1 + 0.5 = 0.6 s, so
// running one second covers both. Impressions have no delay, so the tests that wait for them need
// not tick first.
AdSettings QuickSettings() {
    AdSettings s;
    s.initDelaySeconds = 0.1;
    s.interstitial.loadDelaySeconds = 0.5;
    s.rewarded.loadDelaySeconds = 0.5;
    s.interstitial.countdownSeconds = 3.0;
    s.rewarded.countdownSeconds = 5.0;
    s.impressionDelaySeconds = 0.0;
    s.bannerLoadDelaySeconds = 0.5;
    s.bannerRefreshSeconds = 10.0;
    s.bannerHeight = 60.0;
    return s;
}

// Collects every report as one text per report, in order.
struct Reports {
    std::vector<std::string> seen;
    // Kept apart from the texts, so a test can check that repeated rewards carry the same show id.
    std::vector<std::uint64_t> rewardIds;
    std::vector<engine::EventHandle> handles;

    // The handlers capture this, so a collector must stay where it was built; the fixture keeps it
    // behind a pointer for that reason.
    explicit Reports(AdMediation& ads) {
        handles.push_back(
            ads.onInterstitialClosed.Add([this](AdInfo) { seen.push_back("interstitial closed"); }));
        handles.push_back(ads.onInterstitialShowFailed.Add(
            [this](AdError e, AdInfo) { seen.push_back("interstitial failed: " + e.message); }));
        handles.push_back(ads.onRewarded.Add([this](AdInfo info) {
            seen.push_back("reward");
            rewardIds.push_back(info.showId);
        }));
        handles.push_back(ads.onRewardedClosed.Add([this](AdInfo) { seen.push_back("close"); }));
        handles.push_back(ads.onRewardedShowFailed.Add(
            [this](AdError e, AdInfo) { seen.push_back("rewarded failed: " + e.message); }));
    }
};

class SimulatedAdMediationTest : public ::testing::Test {
  protected:
    // Subscribes the reports before Init so that none is missed. Table tests call this once per
    // row, which replaces the service and the reports and so clears loaded adverts, caps and seen
    // texts. A failed assertion here leaves only this helper, not the test that called it.
    void Start(const AdSettings& s) {
        ads = std::make_unique<SimulatedAdMediation>(s, clock, presenter);
        reports = std::make_unique<Reports>(*ads);
        ads->Init("test-app-key", allKinds);
        Run(1.0);  // start-up and the first rewarded load
        ASSERT_TRUE(ads->IsInitialized());
    }
    // Frames of 0.1 s of real time.
    void Run(double seconds) {
        // Rounds instead of truncating, because 0.1 has no exact binary form: 0.3 / 0.1 gives
        // slightly less than 3 and a cast alone would lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / 0.1));
        for (int i = 0; i < frames; ++i) {
            // Both times must move together: countdowns and loads follow the tick's delta, while
            // capping follows the wall clock.
            clock.AdvanceWall(0.1);
            ads->Tick(0.1);
        }
    }
    // Interstitials load only on request, unlike the rewarded advert, which Start already finds
    // loaded. A shown interstitial is used up, so call this again before the next show.
    void LoadInterstitial() {
        ads->LoadInterstitial();
        Run(1.0);
        ASSERT_TRUE(ads->IsInterstitialReady());
    }

    // The clock and presenter are declared before the service that uses them, so they are
    // destroyed after it.
    engine::ManualClock clock;
    // False leaves the overlay open until a test presses close.
    HeadlessAdPresenter presenter{false};
    std::unique_ptr<SimulatedAdMediation> ads;
    std::unique_ptr<Reports> reports;
};

TEST_F(SimulatedAdMediationTest, RewardedClosedEarlyEarnsNothing) {
    Start(QuickSettings());
    ASSERT_TRUE(ads->IsRewardedAvailable());
    ads->ShowRewarded("free_gift");
    ASSERT_TRUE(ads->Overlay().IsOnScreen());
    EXPECT_EQ(ads->Overlay().Placement(), "free_gift");
    Run(2.0);
    // Two seconds of the five-second countdown have passed, so 3 is shown. Closing now is too
    // early for a reward, and only the close report follows.
    EXPECT_EQ(ads->Overlay().CountdownShown(), 3);
    ads->PressClose();
    EXPECT_FALSE(ads->Overlay().IsOnScreen());
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"close"}));
}

TEST_F(SimulatedAdMediationTest, WatchedRewardedReportsInConfiguredOrderWithDuplicates) {
    struct Case {
        std::vector<RewardedReport> order;
        std::vector<std::string> expected;
    };
    using R = RewardedReport;
    const Case cases[] = {
        {{R::Reward, R::Close}, {"reward", "close"}},
        {{R::Close, R::Reward}, {"close", "reward"}},
        {{R::Reward, R::Reward, R::Close}, {"reward", "reward", "close"}},
    };
    for (const Case& c : cases) {
        AdSettings s = QuickSettings();
        s.rewardedReportOrder = c.order;
        Start(s);
        ads->ShowRewarded("normal_extra_time");
        // Exactly the five-second countdown, which brings the overlay to Watched. It stays open
        // until close is pressed, and then the configured reports go out in order.
        Run(5.0);
        EXPECT_EQ(ads->Overlay().GetState(), AdOverlay::State::Watched);
        ads->PressClose();
        EXPECT_EQ(reports->seen, c.expected);
        // Repeated reports name one advert, so a caller can pay once per advert.
        ASSERT_FALSE(reports->rewardIds.empty());
        for (std::uint64_t id : reports->rewardIds) EXPECT_EQ(id, reports->rewardIds.front());
    }
}

TEST_F(SimulatedAdMediationTest, HeadlessPresenterClosesWhenCountdownEnds) {
    Start(QuickSettings());
    // Set after Start to show that the presenter is asked during the show, not just when the
    // service is built.
    presenter.SetAutoClose(true);
    ads->ShowRewarded("free_gift");
    // 49 frames reach 4.9 s, just short of the five-second countdown; two more pass it and the
    // overlay closes by itself.
    Run(4.9);
    EXPECT_TRUE(ads->Overlay().IsOnScreen());
    Run(0.2);
    EXPECT_FALSE(ads->Overlay().IsOnScreen());
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"reward", "close"}));
}

TEST_F(SimulatedAdMediationTest, EveryInterstitialShowEndsInExactlyOneReport) {
    struct Case {
        const char* name;
        bool load;
        bool showFails;
        bool capFirst;
        std::string expected;
    };
    // The four ways a show can end. With load false the show finds nothing ready, showFails
    // refuses an advert that is loaded, and capFirst uses up the placement's allowance beforehand.
    const Case cases[] = {
        {"shown", true, false, false, "interstitial closed"},
        {"nothing loaded", false, false, false, "interstitial failed: No ads to show"},
        {"show failure", true, true, false, "interstitial failed: Simulated show failure"},
        {"capped", true, false, true, "interstitial failed: Placement capped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSettings s = QuickSettings();
        s.interstitial.showFails = c.showFails;
        // The rule applies in each row but allows one show, so it only matters where capFirst has
        // already spent that show.
        s.capping["level_chest_close"] = AdCapping{1, 600.0};
        Start(s);
        if (c.capFirst) {
            LoadInterstitial();
            ads->ShowInterstitial("level_chest_close");
            ads->PressClose();
            // Drops the close report of the preparing show, so that the list holds just the show
            // under test.
            reports->seen.clear();
        }
        if (c.load) LoadInterstitial();
        ads->ShowInterstitial("level_chest_close");
        Run(3.0);
        // Pressed even where no advert came up, which must add no report. The second that follows
        // gives a late duplicate time to appear.
        ads->PressClose();
        Run(1.0);
        EXPECT_EQ(reports->seen, std::vector<std::string>{c.expected});
    }
}

TEST_F(SimulatedAdMediationTest, CappingRefusesSecondShowWithinPeriodOnly) {
    AdSettings s = QuickSettings();
    s.capping["settings_close"] = AdCapping{1, 60.0};
    Start(s);
    LoadInterstitial();
    EXPECT_FALSE(ads->IsPlacementCapped("settings_close"));
    ads->ShowInterstitial("settings_close");
    ads->PressClose();
    EXPECT_TRUE(ads->IsPlacementCapped("settings_close"));
    EXPECT_FALSE(ads->IsPlacementCapped("home_shop"));  // no rule for it

    // The first show used its advert up. A new one is loaded so that the refusal can only come
    // from the cap.
    LoadInterstitial();
    ads->ShowInterstitial("settings_close");
    EXPECT_FALSE(ads->Overlay().IsOnScreen());
    EXPECT_EQ(reports->seen.back(), "interstitial failed: Placement capped");
    EXPECT_TRUE(ads->IsInterstitialReady());  // a refused show keeps the advert

    // Moves the wall clock without a tick: the cap is worked out from the clock when asked. With
    // the second spent loading, 61 s have passed since the first show, beyond the 60 s period.
    clock.AdvanceWall(60.0);
    EXPECT_FALSE(ads->IsPlacementCapped("settings_close"));
    ads->ShowInterstitial("settings_close");
    EXPECT_TRUE(ads->Overlay().IsOnScreen());
}

TEST_F(SimulatedAdMediationTest, AdvertThatNeverClosesSendsNoClosedReport) {
    AdSettings s = QuickSettings();
    s.interstitial.neverCloses = true;
    s.rewarded.neverCloses = true;
    Start(s);
    LoadInterstitial();
    ads->ShowInterstitial("quit_game");
    // The overlay goes away but no close report is sent. It has to be gone before the rewarded
    // advert can take the screen.
    ads->PressClose();
    ads->ShowRewarded("free_gift");
    Run(5.0);
    ads->PressClose();
    EXPECT_FALSE(ads->Overlay().IsOnScreen());
    // The reward was earned by watching to the end and still arrives; both close reports are
    // missing, so callers cannot count on one.
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"reward"}));
}

TEST_F(SimulatedAdMediationTest, NoFillReportsLoadFailure) {
    AdSettings s = QuickSettings();
    // A fill rate of zero makes the load fail every time, so the test does not depend on chance.
    s.interstitial.fillRate = 0.0;
    Start(s);
    int failures = 0;
    [[maybe_unused]] auto handle = ads->onInterstitialLoadFailed.Add([&](AdError) { ++failures; });
    ads->LoadInterstitial();
    Run(1.0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(ads->IsInterstitialReady());
}

TEST_F(SimulatedAdMediationTest, ShowBeforeStartFailsAndEmptyKeyNeverStarts) {
    // A separate service that has not been given Init; the fixture's own is not created in this
    // test.
    SimulatedAdMediation idle(QuickSettings(), clock, presenter);
    Reports seen(idle);
    idle.ShowRewarded("free_gift");
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"rewarded failed: Mediation not initialised"}));
    int starts = 0;
    [[maybe_unused]] auto handle = idle.onInitComplete.Add([&] { ++starts; });
    engine::LogCapture log;
    idle.Init("", allKinds);
    // Two seconds of ticks, well past the 0.1 s start-up delay, so a start would have shown by
    // now.
    for (int i = 0; i < 20; ++i) idle.Tick(0.1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log.Contains("no app key"));
}

TEST_F(SimulatedAdMediationTest, ImpressionsComeFromAWorkerThread) {
    Start(QuickSettings());
    test::WaitGroup arrived;
    std::mutex mutex;
    std::vector<ImpressionData> seen;
    // Runs on the worker thread, so the list is guarded by the mutex. Arrive comes after the push,
    // so once the wait returns the data is already in the list.
    ads->SetImpressionListener([&](const ImpressionData& data) {
        {
            std::lock_guard lock(mutex);
            seen.push_back(data);
        }
        arrived.Arrive();
    });
    // No frames are run after this: showing the advert is enough to send the impression.
    ads->ShowRewarded("try_again_level");
    ASSERT_TRUE(arrived.WaitFor(1));
    EXPECT_NE(arrived.LastThread(), std::this_thread::get_id());
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen[0].adUnit, "rewarded_video");
    EXPECT_EQ(seen[0].placement, "try_again_level");
    EXPECT_DOUBLE_EQ(seen[0].revenue, QuickSettings().rewarded.revenue);
    EXPECT_FALSE(seen[0].adNetwork.empty());
    EXPECT_FALSE(seen[0].instanceName.empty());
}

TEST_F(SimulatedAdMediationTest, BannerStripShowsHidesAndReportsDisplayAndRefreshImpressions) {
    Start(QuickSettings());
    test::WaitGroup arrived;
    ads->SetImpressionListener([&](const ImpressionData& data) {
        // Counts banner impressions only, as the listener receives those of other advert units
        // too.
        if (data.adUnit == "banner") arrived.Arrive();
    });
    EXPECT_DOUBLE_EQ(ads->MaximalAdaptiveBannerHeight(1080), 60.0);
    int loaded = 0;
    [[maybe_unused]] auto handle = ads->onBannerLoaded.Add([&] { ++loaded; });
    ads->LoadBanner(1080);
    Run(1.0);
    ASSERT_EQ(loaded, 1);
    EXPECT_FALSE(ads->Banner().IsOnScreen());  // loaded hidden until displayed
    // Loading earns no impression; one is sent when the strip is displayed.
    EXPECT_EQ(arrived.Count(), 0);

    ads->DisplayBanner();
    EXPECT_TRUE(ads->Banner().IsOnScreen());
    EXPECT_EQ(ads->Banner().widthPx, 1080);
    EXPECT_DOUBLE_EQ(ads->Banner().heightDp, 60.0);
    ASSERT_TRUE(arrived.WaitFor(1));
    // One full refresh period on screen brings the second impression.
    Run(10.0);
    ASSERT_TRUE(arrived.WaitFor(2));

    ads->HideBanner();
    EXPECT_FALSE(ads->Banner().IsOnScreen());
    // Two refresh periods while hidden must add nothing. Displaying again brings the third
    // impression, and the final count of exactly 3 shows that none came in between.
    Run(20.0);
    ads->DisplayBanner();
    ASSERT_TRUE(arrived.WaitFor(3));
    ads.reset();  // joins the worker: nothing further arrives
    EXPECT_EQ(arrived.Count(), 3);
}

}  // namespace
}  // namespace platform
