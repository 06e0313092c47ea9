// The lives and coin write paths the level flows use.
#include "game/economy/LifeManager.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UserInfo.h"

namespace {

class LivesAndCoins : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    LifeManager& Lives() { return engine::GameObject::Create("Lives").AddComponent<LifeManager>(); }
};

TEST_F(LivesAndCoins, ANewPlayerHasFullLivesAndSpendingSavesTheCount) {
    LifeManager& lives = Lives();
    EXPECT_EQ(lives.currentEnergy, Configs::maxLife);
    int decreased = -1;
    auto h = lives.OnEnergyDecreased.Add([&](int n) { decreased = n; });
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 4);
    EXPECT_EQ(decreased, 4);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 4);
    EXPECT_TRUE(engine::Prefs::HasKey("LastEnergyIncreaseTime"));
    lives.OnEnergyDecreased.Remove(h);
}

TEST_F(LivesAndCoins, SpendingNeedsEnoughLivesAndCostsNothingDuringLimitlessTime) {
    LifeManager& lives = Lives();
    lives.currentEnergy = 0;
    EXPECT_FALSE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 0);
    lives.currentLimitlessEnergyTime = 30;
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 0);
}

TEST_F(LivesAndCoins, AddingIsCappedAndOnlyUncappedGainsCountAsReceived) {
    LifeManager& lives = Lives();
    lives.currentEnergy = 3;
    lives.AddEnergy(1);
    EXPECT_EQ(lives.currentEnergy, 4);
    EXPECT_EQ(UserInfo::LivesReceived, 1);
    lives.AddEnergy(5);
    EXPECT_EQ(lives.currentEnergy, Configs::maxLife);
    EXPECT_EQ(UserInfo::LivesReceived, 1);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 5);
}

TEST_F(LivesAndCoins, AddCoinWritesTheWalletAtOnceAndAnnouncesOldAndNew) {
    auto& header = engine::GameObject::Create("Header").AddComponent<HeaderUIManager>();
    std::pair<int, int> seen{-1, -1};
    auto h = HeaderUIManager::onCoinChanged.Add([&](int o, int n) { seen = {o, n}; });
    header.AddCoin(-100, 0.5f);
    EXPECT_EQ(Configs::Coin, 0);
    EXPECT_EQ(seen, (std::pair<int, int>{100, 0}));
    header.AddCoin(250);
    EXPECT_EQ(Configs::Coin, 250);
    EXPECT_EQ(HeaderUIManager::Instance(), &header);
    HeaderUIManager::onCoinChanged.Remove(h);
}

}  // namespace
