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
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"

namespace {

class ShopScreen : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        ShopController::RegisterPrefab();
        overlay = &engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        overlay->loading = engine::GameObject::Create("Veil");
        overlay->loading->SetActive(false);
        iap = &engine::GameObject::Create("IAP").AddComponent<IAPController>();
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
        iap->InitIap().Forget();
        Step();
    }
    void TearDown() override { IAPController::Instance = nullptr; }

    ShopController& Open() {
        ui->ShowShop().Forget();
        EXPECT_TRUE(StepUntil([] { return ShopController::Instance() != nullptr; }));
        Step(30);
        return *ShopController::Instance();
    }

    // The card's own buy button, as its click handler binds it.
    static void Press(ShopElementDetails& card) {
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
    EXPECT_EQ(early.coinElement[0]->txtPrice->GetText(), "$1.99");
    EXPECT_EQ(early.coinElement[0]->txtValue->GetText(), std::to_string(iap->shop.coin_pack[0].value));
    early.DestroyShop();
    Step(2);
    services.store->FinishInit(true);
    ShopController& shop = Open();
    EXPECT_EQ(shop.coinElement[2]->txtPrice->GetText(),
              services.store->FindProduct(iap->productDatas[2])->priceText);
}

TEST(ShopPrices, FallbackIsTheShortestFormOfThePrice) {
    const std::vector<std::pair<float, std::string>> cases{
        {1.99f, "$1.99"}, {5.f, "$5"}, {0.5f, "$0.5"}, {99.99f, "$99.99"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(ShopElementDetails::FallbackPrice(price), text);
}

TEST_F(ShopScreen, PressedCardIsBoughtAndCreditedExactlyOnce) {
    services.store->FinishInit(true);
    ShopController& shop = Open();
    const int coins = Configs::Coin;
    Press(*shop.coinElement[1]);
    ASSERT_EQ(services.store->purchases, std::vector<std::string>{iap->productDatas[1]});
    EXPECT_TRUE(overlay->loading->IsActiveSelf());
    services.store->CompletePurchase(iap->productDatas[1], "t1");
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
    EXPECT_FALSE(overlay->loading->IsActiveSelf());
}

}  // namespace
