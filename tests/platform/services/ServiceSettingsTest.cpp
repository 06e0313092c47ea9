// services.json: first-start copy, fallbacks, and the shipped values.
#include "platform/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// Built from the source directory, so the tests find the shipped file whatever the working
// directory is.
const std::filesystem::path shipped =
    std::filesystem::path(ZORV_SOURCE_DIR) / "assets/platform/services.json";

TEST(ServiceSettings, FirstStartCopiesTheShippedDefaultWithTheGamesKey) {
    test::TempFolder data;
    ServiceSettings s = ServiceSettings::Load(data.path, shipped);
    EXPECT_TRUE(std::filesystem::exists(data.path / "services.json"));
    EXPECT_EQ(s.keys.advertAppKey, "7ab0c94e1");
    EXPECT_FALSE(s.keys.attributionAppToken.empty());
    EXPECT_FALSE(s.keys.attributionEventTokens.at("first_open").empty());
    EXPECT_FALSE(s.keys.attributionEventTokens.at("session_start").empty());
    EXPECT_EQ(s.device.sdkLevel, 34);
    // Four fits the advert key, the attribution app token and the two event tokens checked above.
    EXPECT_EQ(s.SecretValues().size(), 4u);
}

TEST(ServiceSettings, EditedFileInTheDataFolderWins) {
    test::TempFolder data;
    // Leaves most settings out on purpose: the checks below tell values taken from this file from
    // those filled in by default. The repeated reward must be kept as a second entry, in its
    // place.
    data.Write("services.json", R"({"consent": {"outcome": "never answers"},
        "ads": {"rewardedReportOrder": ["close", "reward", "reward"], "capping": {"quit_game": {"maxShows": 2}}}})");
    ServiceSettings s = ServiceSettings::Load(data.path, shipped);
    EXPECT_EQ(s.consent.outcome, ConsentOutcome::NeverAnswers);
    using R = RewardedReport;
    EXPECT_EQ(s.ads.rewardedReportOrder, (std::vector<R>{R::Close, R::Reward, R::Reward}));
    EXPECT_EQ(s.ads.capping.at("quit_game").maxShows, 2);
    // The rule sets only maxShows, so the period takes its built-in 60 seconds.
    EXPECT_EQ(s.ads.capping.at("quit_game").periodSeconds, 60.0);
    EXPECT_TRUE(s.keys.advertAppKey.empty());  // nothing merges from the shipped file
}

TEST(ServiceSettings, WrongKindKeepsTheBuiltInValueAndTheLogLineHidesTheValue) {
    // The capture has to exist before Parse runs, as the checks at the end look for lines logged
    // during parsing.
    engine::LogCapture log;
    auto s =
        ServiceSettings::Parse(R"({"keys": {"advertAppKey": 123456789}, "ads": {"initDelaySeconds": "soon",
        "rewardedReportOrder": ["reward", "later"]}, "log": {"eventsKept": 0}})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->keys.advertAppKey.empty());
    // Compared with a default-constructed AdSettings instead of a literal, so changing a default
    // does not break this test.
    EXPECT_EQ(s->ads.initDelaySeconds, AdSettings{}.initDelaySeconds);
    // One unknown word rejects the whole list. Keeping just the readable part would give a single
    // reward and no close.
    EXPECT_EQ(s->ads.rewardedReportOrder, AdSettings{}.rewardedReportOrder);
    // Zero is the right kind but below the range, so it is raised to 1 instead of falling back to
    // the default.
    EXPECT_EQ(s->logEventsKept, 1);
    EXPECT_TRUE(log.Contains("keys.advertAppKey"));
    EXPECT_TRUE(log.Contains("ads.initDelaySeconds"));
    // The log may name the key but must not repeat the value, since a mistyped entry can still be
    // a real secret.
    EXPECT_FALSE(log.Contains("123456789"));
}

TEST(ServiceSettings, OutOfRangeValuesAreClampedWithOneLineNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
        // Reads the one setting under test as a double, so that integer and floating-point
        // settings share a table. The lambdas capture nothing, which is what lets them convert to
        // this plain function pointer.
        double (*read)(const ServiceSettings&);
        double expected;
    };
    // Each row breaks one bound of one setting and expects that bound back: a fill rate of 2
    // becomes 1 and -1 becomes 0. Lower bounds are not always zero: a remote config timeout of 0
    // becomes 0.1 and eventsKept of 0 becomes 1.
    const Case cases[] = {
        {R"({"ads": {"rewarded": {"fillRate": 2}}})", "ads.rewarded.fillRate",
         [](const ServiceSettings& s) { return s.ads.rewarded.fillRate; }, 1.0},
        {R"({"ads": {"interstitial": {"fillRate": -1}}})", "ads.interstitial.fillRate",
         [](const ServiceSettings& s) { return s.ads.interstitial.fillRate; }, 0.0},
        {R"({"ads": {"initDelaySeconds": -5}})", "ads.initDelaySeconds",
         [](const ServiceSettings& s) { return s.ads.initDelaySeconds; }, 0.0},
        {R"({"consent": {"answerDelaySeconds": 1e300}})", "consent.answerDelaySeconds",
         [](const ServiceSettings& s) { return s.consent.answerDelaySeconds; }, 3600.0},
        {R"({"remoteConfig": {"timeoutSeconds": 0}})", "remoteConfig.timeoutSeconds",
         [](const ServiceSettings& s) { return s.remoteConfig.timeoutSeconds; }, 0.1},
        {R"({"ads": {"capping": {"quit_game": {"periodSeconds": -60}}}})",
         "ads.capping.quit_game.periodSeconds",
         [](const ServiceSettings& s) { return s.ads.capping.at("quit_game").periodSeconds; }, 0.0},
        // Beyond int's range: once cut to its low bits, now the range's end.
        {R"({"device": {"screenWidth": 99999999999}})", "device.screenWidth",
         [](const ServiceSettings& s) { return double(s.device.screenWidth); }, 16384.0},
        {R"({"log": {"eventsKept": 0}})", "log.eventsKept",
         [](const ServiceSettings& s) { return double(s.logEventsKept); }, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each row keeps the count of one line from including the rows before
        // it.
        engine::LogCapture log;
        auto s = ServiceSettings::Parse(c.json);
        ASSERT_TRUE(s);
        EXPECT_EQ(c.read(*s), c.expected);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(std::string(c.key) + " is out of range"));
    }
    // The counterpart of the table: a value inside the range is kept as written and logs nothing.
    engine::LogCapture log;
    auto inRange = ServiceSettings::Parse(R"({"ads": {"rewarded": {"fillRate": 0.25}}})");
    ASSERT_TRUE(inRange);
    EXPECT_EQ(inRange->ads.rewarded.fillRate, 0.25);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ServiceSettings, UnparsableFileFallsBackToTheShippedDefaultWithoutQuotingIt) {
    test::TempFolder data;
    // The string and both objects are left unclosed, so parsing fails after the secret has already
    // been read.
    data.Write("services.json", R"({"keys": {"advertAppKey": "secret-in-a-broken-file)");
    engine::LogCapture log;
    ServiceSettings s = ServiceSettings::Load(data.path, shipped);
    EXPECT_EQ(s.keys.advertAppKey, "7ab0c94e1");
    EXPECT_TRUE(log.Contains("does not parse"));
    // A parser's own error text can quote the input near the failure, so the log is checked for
    // the secret itself.
    EXPECT_FALSE(log.Contains("secret-in-a-broken-file"));
    EXPECT_EQ(data.Read("services.json").find("7ab0c94e1"),
              std::string::npos);  // the player's file is left alone
}

// With neither a data file nor a shipped one, Load still returns usable settings: empty keys and a
// report order of two entries.
TEST(ServiceSettings, NoFilesAtAllGiveBuiltInSettings) {
    test::TempFolder data;
    ServiceSettings s = ServiceSettings::Load(data.path, data.path / "absent.json");
    EXPECT_TRUE(s.keys.advertAppKey.empty());
    EXPECT_EQ(s.ads.rewardedReportOrder.size(), 2u);
}

}  // namespace
}  // namespace platform
