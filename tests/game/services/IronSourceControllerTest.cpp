// The advert controller against the scripted mediation: start-up after consent, the interstitial cool-down
// on scaled time, the done callback exactly once for every request, the reward paid at most once per
// watched advert whatever the report order, the day-0 counter, and impression revenue on the main thread.
#include "game/services/IronSourceController.h"

#include <gtest/gtest.h>

#include <thread>

#include "ServicesFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/AdjustManager.h"

namespace {

using platform::AdKind;

// SetUp leaves the controller initialised with both kinds of advert ready. From there each test
// plays the mediation's reports by hand through phone.ads and watches callbacks, cool-down and
// veil.
class IronSourceControllerTest : public services_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Configs::ironsource_app_key = "testkey";
        auto& overlay = engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        // The overlay's loading object is the veil that the tests read; it starts hidden so that a
        // later true means the controller raised it.
        overlay.loading = engine::GameObject::Create("Loading");
        overlay.loading->SetActive(false);
        auto& object = engine::GameObject::Create("Ads");
        controller = &object.AddComponent<IronSourceController>();
        controller->btnCloseAdFull = engine::GameObject::Create("btnCloseAdFull");
        controller->btnCloseRewardAds = engine::GameObject::Create("btnCloseRewardAds");
        // The start-up task is not awaited; it moves on with the steps run next.
        controller->InitIronSource().Forget();
        Step(20);  // past the 250 ms pause: every handler registered
        // Fired only after the handlers are registered, since a report sent earlier would reach
        // nobody.
        phone.ads->FireInitComplete();
        phone.ads->interstitialReady = true;
        phone.ads->rewardedAvailable = true;
    }
    void TearDown() override {
        // These are statics that later tests share, so each goes back to its starting value. The
        // banner height is among them because the start-up test changes it from 50 to 90.
        IronSourceController::instance.Reset();
        ZorvManager::Instance.Reset();
        ZorvManager::hideBanner = nullptr;
        Configs::ironsource_app_key.clear();
        Configs::adaptiveBannerHeight = 50;
        ServicesFixture::TearDown();
    }

    EventData_AdInteraction Request(TrackingPlacement placement, ad_format format) {
        EventData_AdInteraction record;
        record.Placement = placement;
        record.Ad_format = format;
        return record;
    }
    // Requests an interstitial; returns how often its done ran before the call returned.
    int ShowInterstitial(int& doneCount, TrackingPlacement placement = TrackingPlacement::level_chest_close) {
        // The counter is the caller's and keeps adding up over several requests, so with a reused
        // counter the returned number is the running total. It rises within the call only when
        // done runs at once.
        controller->ShowAdsFull(Request(placement, ad_format::Interstitial), [&doneCount] { ++doneCount; });
        return doneCount;
    }
    // The list of shows also holds rewarded adverts, so only the interstitial entries are counted.
    std::size_t InterstitialShows() const {
        return static_cast<std::size_t>(
            std::count_if(phone.ads->shows.begin(), phone.ads->shows.end(),
                          [](auto& s) { return s.first == AdKind::Interstitial; }));
    }

    bool Veil() const { return ZorvManager::Instance->loading->IsActiveSelf(); }

    IronSourceController* controller = nullptr;
};

TEST_F(IronSourceControllerTest, StartUpStartsEveryKindAndLoadsAHiddenAdaptiveBanner) {
    EXPECT_TRUE(phone.ads->initCalled);
    EXPECT_EQ(phone.ads->initKinds,
              (std::vector<AdKind>{AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner}));
    EXPECT_TRUE(controller->isIronSourecInitialized);
    EXPECT_EQ(phone.ads->interstitialLoads, 1);
    EXPECT_EQ(phone.ads->bannerLoads, 1);
    // Loading does not display the banner; that waits for ShowBanner.
    EXPECT_FALSE(phone.ads->bannerDisplayed);

    // The height is taken when initialisation completes, so the report is fired a second time to
    // pick up the new value.
    phone.ads->maximalBannerHeight = 90;
    phone.ads->FireInitComplete();
    EXPECT_FLOAT_EQ(Configs::adaptiveBannerHeight, 90);
}

// Refused requests still run their done at once, so the game never waits for an advert that will
// not come. A request that does show holds its done back until the close.
TEST_F(IronSourceControllerTest, InterstitialsWaitForTheLevelAndAdRemoval) {
    int done = 0;
    // Level index 3 is still too low for interstitials and 4 is enough, so from there on only the
    // ad removal can refuse.
    Configs::LevelIndex = 3;
    EXPECT_EQ(ShowInterstitial(done), 1) << "below lv_show_inter: done at once";
    EXPECT_TRUE(controller->checktimeIsreadyToshowAds) << "cool-down untouched";
    Configs::LevelIndex = 4;
    Configs::isRemoveAdsFull = true;
    // Two refused requests take the counter from 1 to 3.
    for (auto p : {TrackingPlacement::setting_close, TrackingPlacement::quit_game}) ShowInterstitial(done, p);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(InterstitialShows(), 0u);

    Configs::isRemoveAdsFull = false;
    // The counter stays at 3 because this advert is now on screen and its done is still pending.
    EXPECT_EQ(ShowInterstitial(done), 3) << "the first eligible request shows at once";
    ASSERT_EQ(InterstitialShows(), 1u);
    EXPECT_EQ(phone.ads->shows.back().second, "level_chest_close");
    EXPECT_TRUE(controller->IsShowingInterstitialAd);
}

// Time line after the close: 30 s run, 60 s pass with the scale at 0, then another 30.1 s run.
// Only the scaled 60.1 s count, so the request in the middle is refused and the last one shows.
TEST_F(IronSourceControllerTest, CoolDownRefusesInsideItsPeriodOnScaledTimeAndTimeScaleZeroFreezesIt) {
    int done = 0;
    ShowInterstitial(done);
    phone.ads->FireClosed();
    ASSERT_EQ(done, 1);
    // Refused, so its done runs immediately and makes the count 2.
    EXPECT_EQ(ShowInterstitial(done), 2) << "within 60 s of the close";

    StepSeconds(30);
    engine::Time::SetTimeScale(0);  // the social service's screens cover the game
    StepSeconds(60);
    EXPECT_EQ(ShowInterstitial(done), 3);
    EXPECT_EQ(InterstitialShows(), 1u);

    engine::Time::SetTimeScale(1);
    // With the 30 s from before the freeze this comes to 60.1 s, just past the period.
    StepSeconds(30.1);
    ShowInterstitial(done);
    EXPECT_EQ(InterstitialShows(), 2u) << "allowed once 60 s of game time have passed";
    // Unchanged, because the second advert is open and has not been closed yet.
    EXPECT_EQ(done, 3);
}

// A request without a loaded advert counts as used: its done runs, but the next request has to
// wait the full 60 s.
TEST_F(IronSourceControllerTest, NoAdvertLoadedRunsDoneAndStartsTheFullCoolDown) {
    phone.ads->interstitialReady = false;
    int done = 0;
    EXPECT_EQ(ShowInterstitial(done), 1);
    EXPECT_FALSE(controller->checktimeIsreadyToshowAds);
    EXPECT_DOUBLE_EQ(controller->timeTocount, 60);
    // Taken after the request, so the comparison below sees only the delayed reload.
    const int loads = phone.ads->interstitialLoads;
    // The extra 0.2 s covers the frame that passes before the 2 s wait.
    StepSeconds(2.2);
    EXPECT_EQ(phone.ads->interstitialLoads, loads + 1) << "a reload one frame and 2 s later";
}

// Differs from the case without an advert: a capped placement leaves the cool-down ready, so
// another placement can still show.
TEST_F(IronSourceControllerTest, CappedPlacementRunsDoneAndLeavesTheCoolDown) {
    phone.ads->cappedPlacements.insert("quit_game");
    int done = 0;
    EXPECT_EQ(ShowInterstitial(done, TrackingPlacement::quit_game), 1);
    EXPECT_TRUE(controller->checktimeIsreadyToshowAds);
    EXPECT_EQ(InterstitialShows(), 0u);
}

TEST_F(IronSourceControllerTest, DoneRunsOnceWhenTheCloseReportFollowsTheFallbackButton) {
    int done = 0;
    ShowInterstitial(done);
    // At 4.9 s the fallback is still hidden, and the next 0.2 s bring the time to 5.1 s and carry
    // it over the limit.
    StepSeconds(4.9);
    EXPECT_FALSE(controller->btnCloseAdFull->IsActiveSelf());
    StepSeconds(0.2);
    ASSERT_TRUE(controller->btnCloseAdFull->IsActiveSelf()) << "the fallback shows 5 s after the request";
    // Raised by hand so that the check after the fallback button proves that the button takes the
    // veil down.
    ZorvManager::Instance->ShowLoading();
    controller->CloseErrorAdFull();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Veil());
    EXPECT_FALSE(controller->btnCloseAdFull->IsActiveSelf());
    // The real close arrives late. The fallback has already run done, so the count must stay at 1.
    phone.ads->FireClosed();
    EXPECT_EQ(done, 1);
}

TEST_F(IronSourceControllerTest, RequestDuringAShowRunsItsOwnDoneAndTheFirstStillEndsOnItsClose) {
    int first = 0, second = 0;
    ShowInterstitial(first);
    phone.ads->FireShowFailed("no fill");
    EXPECT_FALSE(controller->IsShowingInterstitialAd);
    EXPECT_EQ(first, 0) << "a failed show waits for the close or the fallback";
    // The failed show has cleared this flag, so it is set by hand to make the next request meet a
    // show in progress.
    controller->IsShowingInterstitialAd = true;
    // The second request is refused and finishes by itself; it must not replace the first one's
    // pending done.
    EXPECT_EQ(ShowInterstitial(second), 1);
    phone.ads->FireClosed();
    // A duplicate close has to find nothing left to run.
    phone.ads->FireClosed();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// One order of reports for a single rewarded advert, with the results expected once all of them
// have arrived.
struct RewardScript {
    const char* name;
    std::vector<char> reports;  // O opened, R rewarded, C closed, F show failed, B fallback button
    int paid;
    // How many ad_reward_completed events are sent; a repeated reward report must not add another.
    int completedEvents;
    // How often the second callback of ShowReward runs. It stays 0 when the reward came before the
    // close.
    int closeEvents;
};

// GoogleTest finds this overload for the parameter type and prints the script's name in its
// messages.
void PrintTo(const RewardScript& script, std::ostream* os) {
    *os << script.name;
}

class RewardOrderTest : public IronSourceControllerTest,
                        public ::testing::WithParamInterface<RewardScript> {};

// Requests one advert, plays the script's reports against it and compares the totals. No step runs
// between the reports, so each is handled inside its own call.
TEST_P(RewardOrderTest, RewardIsPaidAtMostOncePerWatchedAdvert) {
    const RewardScript& script = GetParam();
    int paid = 0, closed = 0;
    controller->ShowReward(
        Request(TrackingPlacement::free_coin, ad_format::Rewarded_value), [&] { ++paid; }, [&] { ++closed; });
    ASSERT_EQ(phone.ads->shows.back(), std::make_pair(AdKind::Rewarded, std::string("free_coin")));
    EXPECT_TRUE(Veil()) << "the loading veil covers the game while the advert is asked for";
    for (char r : script.reports) {
        if (r == 'O') phone.ads->FireOpened();
        if (r == 'R') phone.ads->FireRewarded();
        if (r == 'C') phone.ads->FireClosed();
        if (r == 'F') phone.ads->FireShowFailed("failed");
        if (r == 'B') controller->CloseErrorRewardAds();
    }
    EXPECT_EQ(paid, script.paid);
    EXPECT_EQ(closed, script.closeEvents);
    // Holds for every script, including the show failure, which runs neither callback.
    EXPECT_FALSE(Veil());
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_reward_completed"), script.completedEvents);
    // A paid reward also pushes the next interstitial back by at least the configured time.
    if (script.paid) {
        EXPECT_GE(controller->timeTocount, Configs::time_between_reward_inter);
    }
}

// The pairs differ in order or repetition alone. In CloseThenReward the close callback runs first
// and the late reward is still paid. In FallbackThenLateReward the button counts as the close, the
// reward pays afterwards, and the real close at the end adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Reports, RewardOrderTest,
    ::testing::Values(RewardScript{"RewardThenClose", {'O', 'R', 'C'}, 1, 1, 0},
                      RewardScript{"CloseThenReward", {'O', 'C', 'R'}, 1, 1, 1},
                      RewardScript{"DuplicatedReward", {'O', 'R', 'R', 'C', 'C'}, 1, 1, 0},
                      RewardScript{"DuplicatedAfterClose", {'O', 'C', 'R', 'R', 'C'}, 1, 1, 1},
                      RewardScript{"CloseWithoutReward", {'O', 'C'}, 0, 0, 1},
                      RewardScript{"ShowFailure", {'F'}, 0, 0, 0},
                      RewardScript{"FallbackThenLateReward", {'O', 'B', 'R', 'C'}, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IronSourceControllerTest, RewardedAdvertsNeedAnAdvertAndAreNotPaidForAnotherShow) {
    phone.ads->rewardedAvailable = false;
    int paid = 0;
    EXPECT_FALSE(IronSourceController::RewardAdAvailable(TrackingPlacement::more_life));
    controller->ShowReward(Request(TrackingPlacement::more_life, ad_format::Rewarded_value), [&] { ++paid; });
    // Without an advert nothing is shown, and the reward callback does not run either.
    EXPECT_TRUE(phone.ads->shows.empty());

    phone.ads->rewardedAvailable = true;
    EXPECT_TRUE(IronSourceController::RewardAdAvailable(TrackingPlacement::unknown));
    controller->ShowReward(Request(TrackingPlacement::more_life, ad_format::Rewarded_value), [&] { ++paid; });
    phone.ads->FireOpened();
    // The first show's info is kept so that its reports can be sent after another show has
    // replaced it.
    const platform::AdInfo first = phone.ads->LastInfo();
    // This callback adds 10 instead of 1, so the total tells which of them ran: 10 means only the
    // second, 11 would mean both.
    controller->ShowReward(Request(TrackingPlacement::free_gift, ad_format::Rewarded_value),
                           [&] { paid += 10; });
    phone.ads->onRewarded.Invoke(first);  // a late report of the replaced advert
    phone.ads->onRewardedClosed.Invoke(first);
    EXPECT_EQ(paid, 0);
    phone.ads->FireRewarded();
    phone.ads->FireClosed();
    EXPECT_EQ(paid, 10);
}

// The reward sets a floor under the remaining wait and never shortens it: 40 s stays at 40, while
// 5 s becomes 15.
TEST_F(IronSourceControllerTest, RewardedEndRaisesAShortCoolDownToFifteenSeconds) {
    controller->setCountTimeAds(40);
    controller->CheckTimeRewardInter();
    EXPECT_DOUBLE_EQ(controller->timeTocount, 40);
    controller->setCountTimeAds(5);
    controller->CheckTimeRewardInter();
    EXPECT_DOUBLE_EQ(controller->timeTocount, 15);
    EXPECT_FALSE(controller->checktimeIsreadyToshowAds);
}

TEST_F(IronSourceControllerTest, DayZeroCounterSendsItsMilestonesWithinTheFirstDay) {
    const std::int64_t now = TGlobal::GetUnixTime();
    // Opening is enough to count an impression, so no reward or close report is needed.
    auto openOne = [&] {
        controller->ShowReward(Request(TrackingPlacement::free_coin, ad_format::Rewarded_value), [] {});
        phone.ads->FireOpened();
    };
    // Exactly 86400 s is a full day, which already lies outside the first day, so the counter
    // stays at 0. One second less, as set below, is still inside.
    engine::Prefs::SetInt64(IronSourceController::FIRST_TIME_JOIN_GAME, now - 86400);
    openOne();
    EXPECT_EQ(engine::Prefs::GetInt(IronSourceController::DAY_0_REWARD_IMPS, 0), 0);
    engine::Prefs::SetInt64(IronSourceController::FIRST_TIME_JOIN_GAME, now - 86399);
    // One more than the last milestone, which also shows that nothing is sent after 20.
    for (int i = 0; i < 21; ++i) openOne();
    std::vector<std::string> expected;
    // Every impression up to 5 is a milestone, then every fifth up to 20; those in between, such
    // as 6 or 19, send nothing.
    for (int n : {1, 2, 3, 4, 5, 10, 15, 20})
        expected.push_back("d0_ad_reward_" + std::to_string(n) + "imps");
    EXPECT_EQ(phone.social->appEvents, expected);
}

TEST_F(IronSourceControllerTest, ImpressionsReachRevenueReceiversOnTheMainThreadAndReuseTheLatestRecord) {
    // The revenue goes to the attribution service through this manager, so it has to exist before
    // the first impression.
    auto& adjust = engine::GameObject::Create("Adjust").AddComponent<AdjustManager>();
    (void)adjust;
    const platform::ImpressionData banner{"banner", "net", "", "DefaultBanner", 0.002};
    // Reported from another thread and joined, so the report is complete while its handling still
    // waits for the next step.
    std::thread([&] { phone.ads->FireImpression(banner); }).join();
    EXPECT_TRUE(phone.attribution->revenues.empty()) << "nothing before the main thread runs it";
    Step();
    ASSERT_EQ(phone.attribution->revenues.size(), 1u);
    EXPECT_DOUBLE_EQ(phone.attribution->revenues[0].revenue, 0.002);
    EXPECT_EQ(phone.attribution->revenues[0].currency, "USD");
    EXPECT_TRUE(phone.adQuality->revenues.empty()) << "banners go to ad quality never";
    EXPECT_TRUE(Events().empty()) << "no request yet: no analytics";

    // Passed as a shared record that also carries a story, so the test can see the request's own
    // fields turn up in the impression event.
    auto record = std::make_shared<EventData_AdInteraction>(
        Request(TrackingPlacement::free_gift, ad_format::Rewarded_value));
    record->story = "Garden";
    controller->ShowReward(record, [] {});
    phone.ads->FireImpression({"rewarded_video", "net", "inst", "free_gift", 0.02});
    // The banner comes between two rewarded impressions to show what it does to the record they
    // share.
    phone.ads->FireImpression(banner);
    phone.ads->FireImpression({"rewarded_video", "net", "inst", "free_gift", 0.02});
    Step();
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(services_test::Describe(Events()[0].parameters),
              "ad_platform='IronSource' ad_source='net' ad_unit_name='inst' ad_format='Rewarded_value' "
              "currency='USD' value=0.02d level=25 placement='free_gift' num_lives=4 story='Garden' ");
    EXPECT_NE(
        services_test::Describe(Events()[1].parameters).find("ad_unit_name='banner' ad_format='Banner'"),
        std::string::npos);
    // The banner impression wrote its format into the latest record, and the rewarded impression
    // after it reads that record as it stands.
    EXPECT_NE(services_test::Describe(Events()[2].parameters).find("ad_format='Banner'"), std::string::npos)
        << "the record stays a banner record";
    // Two of the three: both rewarded impressions, with the banner left out.
    ASSERT_EQ(phone.adQuality->revenues.size(), 2u);
    EXPECT_EQ(phone.adQuality->revenues[0].adType, platform::AdQualityAdType::RewardedVideo);
    // The first banner plus the three impressions of this round; attribution receives banners too.
    EXPECT_EQ(phone.attribution->revenues.size(), 4u);
    AdjustManager::instance.Reset();
}

TEST_F(IronSourceControllerTest, BannerShowsUnlessAdsAreRemovedAndHidesForTheHomeScene) {
    IronSourceController::ShowBanner();
    EXPECT_TRUE(phone.ads->bannerDisplayed);
    // ShowBanner installs this callback, which is what lets the overlay hide the banner without
    // knowing the controller.
    ASSERT_TRUE(ZorvManager::hideBanner) << "the overlay's scene change to the home scene hides it";
    ZorvManager::hideBanner();
    EXPECT_FALSE(phone.ads->bannerDisplayed);
    // With adverts removed the same call leaves the banner hidden.
    Configs::isRemoveAdsFull = true;
    IronSourceController::ShowBanner();
    EXPECT_FALSE(phone.ads->bannerDisplayed);
}

}  // namespace
