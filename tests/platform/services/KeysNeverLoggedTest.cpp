// Runs every desktop service with the shipped keys, then reads every file written to the data folder and
// every logged line: no key or token from services.json may appear anywhere but services.json itself.
#include <gtest/gtest.h>

#include <future>

#include "TempFolder.h"
#include "WaitGroup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/services/HeadlessAdPresenter.h"
#include "platform/services/HeadlessModalPresenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SimulatedAdMediation.h"
#include "platform/services/SimulatedAdQuality.h"
#include "platform/services/SimulatedAnalytics.h"
#include "platform/services/SimulatedAttribution.h"
#include "platform/services/SimulatedConsent.h"
#include "platform/services/SimulatedHaptics.h"
#include "platform/services/SimulatedNotifications.h"
#include "platform/services/SimulatedRemoteConfig.h"
#include "platform/services/SimulatedSocialAppEvents.h"
#include "platform/services/SimulatedStore.h"

namespace platform {
namespace {

const std::filesystem::path repo(ZORV_SOURCE_DIR);

void ExerciseEveryService(const ServiceSettings& s, const std::filesystem::path& data) {
    engine::ManualClock clock;
    HeadlessAdPresenter adPresenter(true);
    HeadlessModalPresenter modal(HeadlessModalPresenter::Mode::Accept);
    const std::size_t kept = static_cast<std::size_t>(s.logEventsKept);

    AdSettings quickAds = s.ads;
    quickAds.impressionDelaySeconds = 0.0;
    SimulatedAdMediation ads(quickAds, clock, adPresenter);
    SimulatedAdQuality quality(s.keys, data, clock, kept);
    SimulatedAttribution attribution(s.attribution, s.keys, data, clock, kept);
    test::WaitGroup impressions;
    ads.SetImpressionListener([&](const ImpressionData&) { impressions.Arrive(); });
    const AdKind kinds[] = {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner};
    ads.Init(s.keys.advertAppKey, kinds);
    ads.ValidateIntegration();
    auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            clock.AdvanceWall(0.1);
            ads.Tick(0.1);
            attribution.Tick(0.1);
        }
    };
    frames(3.0);
    ads.LoadInterstitial();
    ads.LoadBanner(1080);
    frames(3.0);
    ads.ShowInterstitial("level_chest_close");
    frames(s.ads.interstitial.countdownSeconds + 0.5);
    ads.ShowRewarded("free_gift");
    frames(s.ads.rewarded.countdownSeconds + 0.5);
    ads.DisplayBanner();
    ASSERT_TRUE(impressions.WaitFor(3));

    quality.Init({}, nullptr);
    quality.ReportRevenue({AdQualityAdType::Interstitial, "self_mediated", "level_chest_close", 0.01});
    attribution.Start(AttributionEnvironment::Production, AttributionLogLevel::Verbose, [] {});
    attribution.TrackEvent(attribution.FindEventToken("session_start"), {});
    attribution.TrackEvent(attribution.FindEventToken("first_open"), {{"k", "v"}});
    attribution.TrackAdRevenue({"ironsource_sdk", 0.002, "USD", "net", "interstitial", "level_chest_close"});
    frames(s.attribution.attributionDelaySeconds + 0.5);

    SimulatedConsent consent(s.consent, data, modal);
    std::promise<void> answered;
    consent.RequestInfoUpdate(false, [&](auto) { answered.set_value(); });
    answered.get_future().wait();
    consent.LoadAndShowFormIfRequired([](auto) {});

    RemoteConfigSettings rc = s.remoteConfig;
    rc.latencySeconds = 0.0;
    SimulatedRemoteConfig remote(rc, data, repo / "assets");
    remote.SetDefaults({{"ironsource_app_key", s.keys.advertAppKey}});
    std::promise<FetchStatus> fetched;
    remote.Fetch([&](FetchStatus f) { fetched.set_value(f); });
    ASSERT_EQ(fetched.get_future().get(), FetchStatus::Success);
    remote.Activate(nullptr);
    remote.Tick();

    SimulatedAnalytics analytics(data, clock, kept);
    const AnalyticsParameter params[] = {{"level", std::int64_t{1}}};
    analytics.LogEvent("pass_level", params);
    SimulatedSocialAppEvents social(s.social, data, clock, kept);
    social.Init(nullptr, nullptr);
    social.LogAppEvent("pass_lv1");
    SimulatedNotifications notifications(s.notifications, data, clock, modal, kept);
    notifications.RequestPermission();
    notifications.Schedule({"t", "x", "small_icon", "large_icon", "10000", true}, 0);
    clock.AdvanceWall(61);
    notifications.Tick(clock.LocalEpochSeconds());
    SimulatedStore store(s.store, data, modal);
    store.Initialize({{"remove_ads", ProductType::NonConsumable, 2.99}});
    store.Purchase("remove_ads");
    SimulatedHaptics haptics(s.haptics);
    haptics.Tap();
}

TEST(ServiceKeys, NoKeyOrTokenAppearsInAnyLogFile) {
    test::TempFolder data;
    ServiceSettings s = ServiceSettings::Load(data.path, repo / "assets/platform/services.json");
    const std::vector<std::string> secrets = s.SecretValues();
    ASSERT_EQ(secrets.size(), 4u);

    engine::LogCapture lines;
    ASSERT_TRUE(engine::Log::SetFile((data.path / "game.log").string()));
    ExerciseEveryService(s, data.path);
    engine::Log::SetFile("");

    int filesRead = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path)) {
        if (!entry.is_regular_file() || entry.path().filename() == "services.json") continue;
        const std::string name = entry.path().filename().string();
        // The remote document carries no key, so the persisted remote set is checked too.
        const std::string text = data.Read(std::filesystem::relative(entry.path(), data.path).string());
        ++filesRead;
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.find(secret), std::string::npos) << name << " holds a key";
    }
    for (const char* expected : {"game.log", "analytics.jsonl", "social.jsonl", "attribution.jsonl",
                                 "ad_revenue.jsonl", "notifications.jsonl"})
        EXPECT_TRUE(std::filesystem::exists(data.path / expected)) << expected;
    EXPECT_GE(filesRead, 6);
    EXPECT_FALSE(lines.Lines().empty());
    for (const std::string& line : lines.Lines())
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace platform
