// Attribution: the lifecycle events by token at start and on an attribution change, and ad revenue.
#include "game/services/AdjustManager.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace {

class AdjustManagerTest : public services_test::ServicesFixture {
  protected:
    void TearDown() override {
        // The instance is static and would outlast the test's objects, so it is dropped before the
        // fixture is torn down.
        AdjustManager::instance.Reset();
        ServicesFixture::TearDown();
    }
    // Keeps the order of sending, so one comparison checks which events went out, how many and in
    // what sequence.
    std::vector<std::string> Tokens() {
        std::vector<std::string> out;
        for (const auto& e : phone.attribution->events) out.push_back(e.token);
        return out;
    }
};

TEST_F(AdjustManagerTest, SessionStartAtStartThenBothLifecycleEventsOnAnAttributionChange) {
    // The tokens are in place before the component exists, because attribution starts as soon as
    // it is added.
    phone.attribution->eventTokens = {{"first_open", "tok_fo"}, {"session_start", "tok_ss"}};
    auto& adjust = engine::GameObject::Create("Adjust").AddComponent<AdjustManager>();
    // Already 1 without a step: the start belongs to adding the component, while the session event
    // below waits for the first frame.
    EXPECT_EQ(phone.attribution->starts, 1);
    EXPECT_EQ(phone.attribution->environment, platform::AttributionEnvironment::Production);
    Step();
    EXPECT_EQ(Tokens(), std::vector<std::string>{"tok_ss"});
    // Adds first_open and then a second session_start, which makes three events in all.
    phone.attribution->FireAttributionChanged();
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"tok_ss", "tok_fo", "tok_ss"}));
    EXPECT_TRUE(adjust.IsPushFirstOpenEvent);
}

// No tokens are configured here, so the lookup finds nothing for first_open. The event must still
// be sent, with an empty token, and not be dropped.
TEST_F(AdjustManagerTest, EventWithoutATokenGoesOutWithTheEmptyTokenAndItsPartnerParameters) {
    auto& adjust = engine::GameObject::Create("Adjust").AddComponent<AdjustManager>();
    const std::map<std::string, std::string> parameters{{"a", "1"}, {"b", "2"}};
    adjust.PushEvent(AdjustEventName::first_open, &parameters);
    ASSERT_EQ(phone.attribution->events.size(), 1u);
    EXPECT_EQ(phone.attribution->events[0].token, "");
    // The parameters arrive as a list of pairs in the map's key order.
    EXPECT_EQ(phone.attribution->events[0].partnerParameters,
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
}

TEST_F(AdjustManagerTest, ImpressionMakesOneRevenueRecordInDollars) {
    auto& adjust = engine::GameObject::Create("Adjust").AddComponent<AdjustManager>();
    adjust.OnImpression("net", 0.002, "interstitial", "quit_game");
    ASSERT_EQ(phone.attribution->revenues.size(), 1u);
    const platform::AdRevenueRecord& r = phone.attribution->revenues[0];
    EXPECT_DOUBLE_EQ(r.revenue, 0.002);
    // The caller passes no currency; the manager fills it in, along with the source checked below.
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.network, "net");
    EXPECT_EQ(r.adUnit, "interstitial");
    EXPECT_EQ(r.placement, "quit_game");
    EXPECT_EQ(r.source, platform::adRevenueSourceEngine);
}

}  // namespace
