// The coin wallet's one write path.
#include "game/economy/HeaderUIManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "game/foundation/Configs.h"

namespace {

// Checks that AddCoin stores the new balance first and announces it afterwards, once for each
// change. A listener on the static onCoinChanged event compares the store with the announced value
// and records each old and new pair in seen. The listener captures the fixture, so TearDown has to
// remove it before the fixture goes.
class Wallet : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        header = &engine::GameObject::Create("Header").AddComponent<HeaderUIManager>();
        handle = HeaderUIManager::onCoinChanged.Add([this](int o, int n) {
            // The store holds the new balance before anyone hears of it.
            EXPECT_EQ(static_cast<int>(Configs::Coin), n);
            seen.emplace_back(o, n);
        });
    }
    void TearDown() override { HeaderUIManager::onCoinChanged.Remove(handle); }

    HeaderUIManager* header = nullptr;
    engine::EventHandle handle;
    std::vector<std::pair<int, int>> seen;
};

TEST_F(Wallet, AddCoinWritesAtOnceAndAnnouncesEachChangeOnce) {
    EXPECT_EQ(Configs::Coin, Configs::default_coin);
    header->AddCoin(250, 0.5f);
    header->AddCoin(-30, 0.5f);
    EXPECT_EQ(Configs::Coin, 320);
    // 100 + 250 = 350, then 350 - 30 = 320: each pair starts where the one before it ended.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{100, 350}, {350, 320}}));
    EXPECT_EQ(HeaderUIManager::Instance(), header);
}

TEST_F(Wallet, TwoSpendersInOneFrameLeaveTheExactBalance) {
    // A direct write raises no event, which is why seen begins with the first spend below.
    Configs::Coin = 1000;
    // A booster bought and a bar cleared in the same frame, each checking the balance first.
    auto spend = [this](int price) {
        // The check is sound only because AddCoin writes at once: after the first spend of 300,
        // the second hook sees 700, not 1000, and can still pay 600.
        if (Configs::Coin >= price) header->AddCoin(-price, 0.5f);
    };
    loop.AddHook(engine::FramePhase::Update, "booster", [&] { spend(300); });
    loop.AddHook(engine::FramePhase::Update, "clear", [&] { spend(600); });
    Step();
    EXPECT_EQ(Configs::Coin, 100);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1000, 700}, {700, 100}}));
    // 100 is below both prices, so neither hook spends.
    Step();  // nothing left for either
    EXPECT_EQ(Configs::Coin, 100);
}

TEST_F(Wallet, TheBalanceStopsAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Configs::Coin = kMax - 10;
    // The plain sum would overflow an int; the balance stops at the maximum instead.
    header->AddCoin(100000);
    EXPECT_EQ(Configs::Coin, kMax);
    Configs::Coin = kMin + 10;
    header->AddCoin(-1000);
    EXPECT_EQ(Configs::Coin, kMin);
    header->AddCoin(kMax);
    // The lowest int plus the highest is exactly -1. It lies within the range, so nothing is cut
    // off.
    EXPECT_EQ(Configs::Coin, -1);
    EXPECT_EQ(seen.back(), (std::pair<int, int>{kMin, -1}));
}

}  // namespace
