// The shop's free-coins card: when it offers its coins, and the cool-down it counts on the local clock.
#include "game/economy/offers/ShopFreeGoldPack.h"

#include <gtest/gtest.h>

#include <optional>

#include "../foundation/FoundationUiFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"

namespace {

// Cards are built by hand with just the two labels they switch between. The saved claim time and
// the static cool-down are the inputs, and both have to be set before MakeCard.
class ShopFreeGold : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        overlay = &engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
    }
    // The cool-down is static and the tests change it, down to 0 in one case, so it is put back
    // for the tests that follow.
    void TearDown() override { Configs::time_between_shop_free_gold = 1200; }

    ShopFreeGoldPack& MakeCard() {
        engine::GameObject& g = engine::GameObject::Create("FreeCoins");
        auto& card = g.AddComponent<ShopFreeGoldPack>();
        // Both labels are assigned before the first frame is stepped, since the card shows one and
        // hides the other by the time MakeCard returns.
        card.txtFree = engine::GameObject::Create("TxtFree", &g.GetTransform());
        card.txtTimeCountDown =
            engine::GameObject::Create("TxtTime", &g.GetTransform()).AddComponent<engine::Text>();
        Step();
        return card;
    }

    foundation_test::ScriptedServices services;
    ZorvManager* overlay = nullptr;
};

TEST_F(ShopFreeGold, CoinsAreOfferedOnceTheCoolDownSinceTheLastClaimHasRun) {
    struct Case {
        int maxTime;
        std::optional<std::int64_t> claimedAgo;  // none: never claimed; negative: in the future
        bool available;
        int remain;  // after the first second of the count
    };
    // A claim 100 seconds ago leaves 1200 - 100 = 1100, and the first counted second makes it
    // 1099. A claim 3600 seconds ahead would leave 4800 by plain subtraction, but the wait is
    // limited to 1200, so 1199 shows.
    const std::vector<Case> cases{
        {1200, std::nullopt, true, 0},
        {1200, 1200, true, 0},
        {1200, 100, false, 1099},
        {1200, -3600, false, 1199},  // a claim saved in the future waits the whole cool-down from now
        {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        Configs::time_between_shop_free_gold = c.maxTime;
        // Removes the previous case's claim, without which the never-claimed case would read an
        // old time.
        engine::Prefs::DeleteKey(ShopFreeGoldPack::ClaimTimeKey);
        if (c.claimedAgo)
            engine::Prefs::SetInt64(ShopFreeGoldPack::ClaimTimeKey, TGlobal::GetUnixTime() - *c.claimedAgo);
        ShopFreeGoldPack& card = MakeCard();
        EXPECT_EQ(card.canWatchAds, c.available) << c.maxTime << " " << c.claimedAgo.value_or(-1);
        EXPECT_EQ(card.txtFree->IsActiveSelf(), c.available);
        EXPECT_EQ(card.txtTimeCountDown->GetGameObject().IsActiveSelf(), !c.available);
        if (!c.available) {
            EXPECT_EQ(card.timeRemain, c.remain);
            EXPECT_EQ(card.txtTimeCountDown->GetText(), TGlobal::ConvertTimeToString(c.remain));
        }
        // The old card is destroyed and a frame stepped before the next case changes the saved
        // time, so two cards do not run side by side.
        engine::Destroy(card.GetGameObject());
        Step();
    }
}

TEST_F(ShopFreeGold, CoolDownEndsByItselfAndTheCoinsAreOfferedAgain) {
    Configs::time_between_shop_free_gold = 3;
    engine::Prefs::SetInt64(ShopFreeGoldPack::ClaimTimeKey, TGlobal::GetUnixTime());
    ShopFreeGoldPack& card = MakeCard();
    EXPECT_FALSE(card.canWatchAds);
    // Four seconds at 60 frames each, one more than the cool-down of 3. No call is made on the
    // card: its own count must bring the offer back.
    Step(60 * 4);
    EXPECT_TRUE(card.canWatchAds);
    EXPECT_TRUE(card.txtFree->IsActiveSelf());
}

TEST_F(ShopFreeGold, WithoutAnAdvertTheButtonTellsSoAndGivesNothing) {
    ShopFreeGoldPack& card = MakeCard();
    ASSERT_TRUE(card.canWatchAds);
    const int coins = Configs::Coin;
    // The scripted service reports no rewarded advert, so the click ends before a reward.
    services.ads->rewardedAvailable = false;
    card.OnClickWatchAds();
    EXPECT_EQ(Configs::Coin, coins);
    EXPECT_TRUE(card.canWatchAds);
    // A saved claim time here would start the cool-down and cost the player the offer without any
    // coins given.
    EXPECT_FALSE(engine::Prefs::HasKey(ShopFreeGoldPack::ClaimTimeKey));
}

}  // namespace
