// The JSON-lines service logs: analytics, social app events, attribution and ad revenue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "TempFolder.h"
#include "engine/core/Clock.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/SimulatedAdQuality.h"
#include "platform/services/SimulatedAnalytics.h"
#include "platform/services/SimulatedAttribution.h"
#include "platform/services/SimulatedSocialAppEvents.h"

namespace platform {
namespace {

using nlohmann::json;

// Parses the file one line at a time, because a JSON-lines file as a whole is not one JSON
// document. json::parse throws on a malformed or blank line, so a broken record fails the calling
// test instead of being skipped.
std::vector<json> Lines(const test::TempFolder& folder, const std::string& file) {
    std::istringstream in(folder.Read(file));
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// Gives the keys and tokens distinctive texts, so that the attribution test can search the raw log
// for them. Only two event names have a token here; looking up another name exercises the path
// without a token.
ServiceKeys Keys() {
    ServiceKeys k;
    k.advertAppKey = "7ab0c94e1";
    k.attributionAppToken = "abcdefghij12";
    k.attributionEventTokens = {{"first_open", "fo1234"}, {"session_start", "ss1234"}};
    return k;
}

class ServiceLogsTest : public ::testing::Test {
  protected:
    test::TempFolder data;
    engine::ManualClock clock;
};

TEST_F(ServiceLogsTest, AnalyticsKeepsParameterOrderAndTypes) {
    SimulatedAnalytics analytics(data.path, clock, 10);
    const AnalyticsParameter params[] = {
        {"level", std::int64_t{5}}, {"value", 0.9900000095367432}, {"placement", std::string("free_gift")}};
    analytics.LogEvent("ad_reward_completed", params);
    analytics.SetUserProperty("num_lives", "4");
    auto lines = Lines(data, "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "ad_reward_completed");
    // Parameters are logged as an array of small objects, since the keys of a plain JSON object
    // would come back sorted and lose the caller's order. The value's key (int, double or string)
    // records its type.
    const json& p = lines[0]["params"];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], (json{{"name", "level"}, {"int", 5}}));
    // Compared exactly: the number must survive the trip through text with no digit lost. It is
    // the float 0.99 widened to double.
    EXPECT_EQ(p[1]["double"].get<double>(), 0.9900000095367432);
    EXPECT_EQ(p[2], (json{{"name", "placement"}, {"string", "free_gift"}}));
    EXPECT_EQ(lines[1]["userProperty"], "num_lives");
    EXPECT_EQ(lines[1]["value"], "4");
    EXPECT_EQ(analytics.Log().Recent().size(), 2u);
}

TEST_F(ServiceLogsTest, MemoryKeepsOnlyTheLatestEventsWhileTheFileKeepsAll) {
    ServiceLog log(data.path / "x.jsonl", 3);
    // Appends 0 to 4 with room for three in memory: 0 and 1 drop out, and 2, 3 and 4 stay, oldest
    // first.
    for (int i = 0; i < 5; ++i) log.Append(json{{"n", i}}.dump());
    EXPECT_EQ(log.Recent(), (std::vector<std::string>{R"({"n":2})", R"({"n":3})", R"({"n":4})"}));
    EXPECT_EQ(Lines(data, "x.jsonl").size(), 5u);
}

TEST_F(ServiceLogsTest, AttributionChangesOncePerInstallAndNeverWritesATokenDown) {
    int changes = 0;
    {
        // The block destroys this instance before a second one opens the same folder, which stands
        // for a restart of the game.
        SimulatedAttribution attribution(AttributionSettings{1.0}, Keys(), data.path, clock, 10);
        attribution.Start(AttributionEnvironment::Production, AttributionLogLevel::Verbose,
                          [&] { ++changes; });
        attribution.TrackEvent(attribution.FindEventToken("session_start"), {});
        attribution.TrackEvent(attribution.FindEventToken("no_such_event"), {{"k", "v"}});
        attribution.TrackAdRevenue({"ironsource_sdk", 0.002, "USD", "net", "banner", "DefaultBanner"});
        // The change is due after 1.0 s. The first tick reaches 0.5 s and nothing happens, the
        // second reaches 1.1 s and reports once, and ten more seconds add no further report.
        attribution.Tick(0.5);
        EXPECT_EQ(changes, 0);
        attribution.Tick(0.6);
        EXPECT_EQ(changes, 1);
        attribution.Tick(10.0);
        EXPECT_EQ(changes, 1);
    }
    // Shares the data folder and the counter with the first instance, so a repeated change report
    // would raise the counter to 2.
    SimulatedAttribution again(AttributionSettings{1.0}, Keys(), data.path, clock, 10);
    again.Start(AttributionEnvironment::Production, AttributionLogLevel::Verbose, [&] { ++changes; });
    again.Tick(10.0);
    EXPECT_EQ(changes, 1);  // the same install

    auto lines = Lines(data, "attribution.jsonl");
    // Guards the indexing below. The tracked calls follow the first line in call order:
    // session_start at 1, the event without a token at 2 and the ad revenue at 3.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1]["event"], "session_start");
    // An event whose name has no token still leaves a line, with its partner parameters, so the
    // log shows that the call was made.
    EXPECT_EQ(lines[2]["event"], "(no token)");
    EXPECT_EQ(lines[2]["partnerParameters"][0], (json{{"key", "k"}, {"value", "v"}}));
    EXPECT_EQ(lines[3]["revenue"].get<double>(), 0.002);
    EXPECT_EQ(lines[3]["currency"], "USD");
    // Searches the raw text rather than parsed fields, so a token is found under whatever key it
    // was written.
    const std::string text = data.Read("attribution.jsonl");
    for (const char* secret : {"fo1234", "ss1234", "abcdefghij12"})
        EXPECT_EQ(text.find(secret), std::string::npos);
}

TEST_F(ServiceLogsTest, AttributionWithoutAnAppTokenDoesNotStart) {
    ServiceKeys keys = Keys();
    keys.attributionAppToken.clear();
    // With a delay of zero a started service would be due at the first tick, so the silence below
    // comes from the empty app token and not from waiting.
    SimulatedAttribution attribution(AttributionSettings{0.0}, keys, data.path, clock, 10);
    int changes = 0;
    attribution.Start(AttributionEnvironment::Production, AttributionLogLevel::Info, [&] { ++changes; });
    attribution.Tick(1.0);
    EXPECT_FALSE(attribution.IsStarted());
    EXPECT_EQ(changes, 0);
}

TEST_F(ServiceLogsTest, AdQualityAndSocialEventsAreLogged) {
    SimulatedAdQuality quality(Keys(), data.path, clock, 10);
    quality.ReportRevenue({AdQualityAdType::RewardedVideo, "self_mediated", "free_gift", 0.02});
    auto revenue = Lines(data, "ad_revenue.jsonl");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["adType"], "rewarded_video");
    EXPECT_EQ(revenue[0]["placement"], "free_gift");

    SocialSettings failing{true};
    SimulatedSocialAppEvents social(failing, data.path, clock, 10);
    bool done = false;
    // The completion callback runs even when initialisation fails. Callers learn that the attempt
    // has ended, and must ask IsInitialized for its result.
    social.Init([&] { done = true; }, [](bool) {});
    EXPECT_TRUE(done);
    EXPECT_FALSE(social.IsInitialized());
    social.ActivateApp();
    social.LogAppEvent("pass_lv5");
    auto lines = Lines(data, "social.jsonl");
    // Events are still logged after the failed start. The last of the three lines is the
    // LogAppEvent call, marked as not initialized.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["name"], "pass_lv5");
    EXPECT_EQ(lines[2]["initialized"], false);
}

}  // namespace
}  // namespace platform
