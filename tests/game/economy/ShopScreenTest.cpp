// The shop screen through its template: coin cards filled from the table, a tapped card bought through
// the store and credited once, the header out of the way while the shop shows.
#include "game/economy/ShopController.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationUiFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/IAPController.h"
#include "game/economy/ShopElementDetails.h"
#include "game/economy/offers/ShopAnalytics.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/LogEventTracking.h"

namespace {

// The shop is opened through UiManager while the test plays the store: it decides when the
// start-up finishes and whether a purchase completes or fails. The overlay's veil shows whether a
// purchase is pending.
class ShopScreen : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        ShopController::RegisterPrefab();
        overlay = &engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        overlay->loading = engine::GameObject::Create("Veil");
        // The veil starts hidden, so a test that finds it active knows that the tap raised it.
        overlay->loading->SetActive(false);
        iap = &engine::GameObject::Create("IAP").AddComponent<IAPController>();
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
        // The scripted store does not finish its start-up by itself. Each test calls FinishInit
        // when it wants prices and purchases, which lets one test open the shop before that.
        iap->InitIap().Forget();
        Step();
    }
    void TearDown() override {
        IAPController::Instance = nullptr;
        // The opening reason, the Firebase flag and the two tracking hooks are static, so what the
        // tracking test sets would carry over into the next test.
        LogEventTracking::placementOpenShop = TrackingPlacement::home_shop;
        FirebaseController::isFirebaseInitialized = false;
        ShopElementDetails::trackShopBuy = nullptr;
        ShopElementDetails::trackCoinSource = nullptr;
    }

    ShopController& Open() {
        ui->ShowShop().Forget();
        EXPECT_TRUE(StepUntil([] { return ShopController::Instance() != nullptr; }));
        // The instance exists before the popup has settled; these frames let it finish opening
        // before cards are read or pressed.
        Step(30);
        return *ShopController::Instance();
    }

    // The card's own buy button, as its click handler binds it.
    static void Press(ShopElementDetails& card) {
        // Goes through the button's click event, so a card whose handler was not bound fails the
        // test. The button is the first one found among the card's children.
        card.GetGameObject().GetComponentInChildren<engine::Button>()->OnClick().Invoke();
    }

    foundation_test::ScriptedServices services;
    ZorvManager* overlay = nullptr;
    IAPController* iap = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(ShopScreen, CardsShowTheStorePriceOrTheTablePriceBeforeTheStoreStarts) {
    ShopController& early = Open();
    ASSERT_EQ(early.coinElement.size(), iap->shop.coin_pack.size());
    // The store has not started, so there is no price text from it and the card falls back to the
    // table's number.
    EXPECT_EQ(early.coinElement[0]->txtPrice->GetText(), "$1.99");
    EXPECT_EQ(early.coinElement[0]->txtValue->GetText(), std::to_string(iap->shop.coin_pack[0].value));
    // The first shop must be gone before the second Open, which waits only for an instance to
    // exist and would otherwise hand back the old cards with the old prices.
    early.DestroyShop();
    Step(2);
    services.store->FinishInit(true);
    ShopController& shop = Open();
    // Card 2 and product 2 belong together because the coin packs come first in the product list,
    // in the order of the table.
    EXPECT_EQ(shop.coinElement[2]->txtPrice->GetText(),
              services.store->FindProduct(iap->productDatas[2])->priceText);
}

TEST(ShopPrices, FallbackIsTheShortestFormOfThePrice) {
    // The prices are floats, and 1.99f is not exactly 1.99. The text must have no stray digits and
    // no padding either: 5 gives "$5", not "$5.00".
    const std::vector<std::pair<float, std::string>> cases{
        {1.99f, "$1.99"}, {5.f, "$5"}, {0.5f, "$0.5"}, {99.99f, "$99.99"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(ShopElementDetails::FallbackPrice(price), text);
}

TEST_F(ShopScreen, PressedCardIsBoughtAndCreditedExactlyOnce) {
    services.store->FinishInit(true);
    ShopController& shop = Open();
    const int coins = Configs::Coin;
    Press(*shop.coinElement[1]);
    // Comparing the whole list also shows that one tap asks the store for one purchase, not two.
    ASSERT_EQ(services.store->purchases, std::vector<std::string>{iap->productDatas[1]});
    EXPECT_TRUE(overlay->loading->IsActiveSelf());
    services.store->CompletePurchase(iap->productDatas[1], "t1");
    // The same transaction delivered a second time, as a store may do. The id "t1" is what marks
    // it as already credited, so the coins rise by the card's value once.
    services.store->CompletePurchase(iap->productDatas[1], "t1");
    EXPECT_EQ(Configs::Coin, coins + shop.coinElement[1]->value);
    EXPECT_FALSE(overlay->loading->IsActiveSelf());
}

TEST_F(ShopScreen, CancelledPurchaseCreditsNothing) {
    services.store->FinishInit(true);
    ShopController& shop = Open();
    const int coins = Configs::Coin;
    Press(*shop.coinElement[0]);
    services.store->FailPurchase(iap->productDatas[0], platform::PurchaseFailure::UserCancelled);
    EXPECT_EQ(Configs::Coin, coins);
    // The failure path has to lower the veil too, or it would stay over the shop after a cancelled
    // purchase.
    EXPECT_FALSE(overlay->loading->IsActiveSelf());
}

// The text parameter of an event, or empty.
std::string TextOf(const platform::ScriptedAnalytics::Event& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name)
            if (auto* text = std::get_if<std::string>(&p.value)) return *text;
    // A parameter of another type ends here as well as an absent one, so an expected empty text
    // accepts both.
    return {};
}

TEST_F(ShopScreen, CoinPurchaseIsTrackedOnTheTapAndOnTheGrantWithTheCoinsPlacedByWhyTheShopOpened) {
    // The hooks are installed and the Firebase flag is set before the shop opens, so the first tap
    // is already tracked.
    ShopAnalytics::Install();
    FirebaseController::isFirebaseInitialized = true;
    services.store->FinishInit(true);
    ShopController& shop = Open();
    struct Case {
        TrackingPlacement reason;
        std::vector<std::string> events;  // after the tap: name, placement of a source event
        std::string booster;
    };
    // Only the two not-enough-coins reasons expect a source event, placed between the tap and the
    // success. The free-coin reason and the home reason on this scene give the tap and the success
    // alone.
    const std::vector<Case> cases{
        // The home shop's reason counts only on the home scene, and this one is not it.
        {TrackingPlacement::home_shop, {"shop_buy", "shop_buy_success"}, ""},
        {TrackingPlacement::not_enough_coin_buy_booster_normal,
         {"shop_buy", "source:not_enough_coin_buy_booster_normal", "shop_buy_success"},
         "Magnet"},
        {TrackingPlacement::not_enough_coin_extra_time_normal,
         {"shop_buy", "source:not_enough_coin_extra_time_normal", "shop_buy_success"},
         ""},
        {TrackingPlacement::free_coin, {"shop_buy", "shop_buy_success"}, ""},
    };
    for (const Case& c : cases) {
        LogEventTracking::placementOpenShop = c.reason;
        // The name is set in all cases, also where no booster is expected. The extra-time case
        // therefore shows that the reason, not a leftover name, decides whether the booster is
        // reported.
        LogEventTracking::boosterName = "Magnet";
        services.analytics->events.clear();
        Press(*shop.coinElement[2]);
        // Cancelled first, so that the tap's event can be seen alone: one event now, and a success
        // only after the second tap completes.
        services.store->FailPurchase(iap->productDatas[2], platform::PurchaseFailure::UserCancelled);
        ASSERT_EQ(services.analytics->events.size(), 1u) << "a cancelled purchase is no success";
        Press(*shop.coinElement[2]);
        services.store->CompletePurchase(iap->productDatas[2]);
        std::vector<std::string> seen;
        // Collects the names in the order they were sent. For the booster reason that is shop_buy
        // twice, then the source, then the success; with the cancelled tap's removed, the three
        // expected ones remain.
        for (const auto& e : services.analytics->events) {
            if (e.name == "shop_buy" || e.name == "shop_buy_success") {
                EXPECT_EQ(TextOf(e, "package"), shop.coinElement[2]->id);
                seen.push_back(e.name);
            } else if (e.name == "source") {
                EXPECT_EQ(TextOf(e, "booster"), c.booster);
                seen.push_back("source:" + TextOf(e, "placement"));
            }
        }
        seen.erase(seen.begin());  // the cancelled tap's
        EXPECT_EQ(seen, c.events) << EnumName(c.reason);
    }
}

}  // namespace
