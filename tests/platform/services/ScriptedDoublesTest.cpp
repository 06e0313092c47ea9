// The doubles game tests drive by hand: reports come only when the test sends them.
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/ScriptedAdMediation.h"
#include "platform/services/ScriptedConsent.h"
#include "platform/services/ScriptedRemoteConfig.h"

namespace platform {
namespace {

TEST(ScriptedAdMediation, ReportsOnlyWhatTheTestSendsForTheLatestShow) {
    ScriptedAdMediation ads;
    std::vector<std::string> seen;
    [[maybe_unused]] auto a = ads.onRewarded.Add([&](AdInfo i) { seen.push_back("reward " + i.placement); });
    [[maybe_unused]] auto b =
        ads.onRewardedClosed.Add([&](AdInfo i) { seen.push_back("close " + i.placement); });
    ads.ShowRewarded("free_gift");
    EXPECT_TRUE(seen.empty());
    ads.FireRewarded();
    ads.FireRewarded();
    ads.FireClosed();
    EXPECT_EQ(seen, (std::vector<std::string>{"reward free_gift", "reward free_gift", "close free_gift"}));
    ads.cappedPlacements.insert("quit_game");
    EXPECT_TRUE(ads.IsPlacementCapped("quit_game"));
    EXPECT_FALSE(ads.IsPlacementCapped("free_gift"));
}

TEST(ScriptedConsent, UnansweredUpdateNeverCallsBackAndAnAnswerMayComeFromAnotherThread) {
    ScriptedConsent consent;
    std::thread::id answeredOn;
    consent.RequestInfoUpdate(false,
                              [&](std::optional<ConsentError>) { answeredOn = std::this_thread::get_id(); });
    EXPECT_TRUE(consent.HasPendingUpdate());
    EXPECT_EQ(answeredOn, std::thread::id());
    std::thread worker([&] { consent.AnswerUpdate(); });
    worker.join();
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_FALSE(consent.AnswerUpdate());  // once only
}

TEST(ScriptedRemoteConfig, ReadsFailLikeTheDesktopService) {
    ScriptedRemoteConfig config;
    config.SetDefaults({{"max_life", std::int64_t{5}}});
    config.fetched["max_life"] = "five";
    EXPECT_EQ(config.GetInt("max_life"), 5);
    config.Activate(nullptr);
    EXPECT_EQ(config.GetInt("max_life"), std::nullopt);
    EXPECT_EQ(config.GetString("max_life"), "five");
}

}  // namespace
}  // namespace platform
