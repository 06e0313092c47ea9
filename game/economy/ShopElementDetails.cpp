/*
 * Shows one coin pack and takes it through a purchase. InitData copies the pack into the card;
 * BuyProductClick sets the store controller's success callback and then starts the purchase. That
 * callback credits through the card while it exists, else from its own copy of the pack.
 */
#include "game/economy/ShopElementDetails.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/economy/IAPController.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"

void ShopElementDetails::InitData(const CoinPack& coinPack) {
    id = coinPack.id;
    value = coinPack.value;
    price = coinPack.price;
    life_bonus = coinPack.life_bonus;
    product_id = coinPack.product_id;
    product_name = LanguageLoader::GetLocalizeString(coinPack.name);
    std::string priceText =
        IAPController::Instance ? IAPController::Instance->GetLocalizedPrice(product_id) : "";
    // Covers both a missing controller and a store that has no price for the product.
    if (priceText.empty()) priceText = FallbackPrice(price);
    if (txtPrice) txtPrice->SetText(priceText);
    if (txtValue) txtValue->SetText(std::to_string(value));
}

std::string ShopElementDetails::FallbackPrice(float price) {
    return fmt::format("${}", price);  // fmt's default float form is the shortest round trip
}

void ShopElementDetails::BuyProductClick() {
    IAPController* iap = IAPController::Instance.Get();
    if (!iap) return;
    // Counts the tap, whatever becomes of the purchase.
    if (trackShopBuy) trackShopBuy(*this, "shop_buy");
    engine::Ref<ShopElementDetails> self(this);
    // Copied: the card may be gone by the time the store answers, the grant must not be.
    const CoinPack pack{id, {}, value, price, life_bonus, product_id};
    // The controller has one such callback, shared by the cards, so this card's must be in place
    // before OnPurchaseClicked.
    iap->onBuySuccsesIapPackage = nullptr;
    iap->onBuySuccsesIapPackage = [self, pack] {
        if (self) {
            self->Instances_onBuySuccsesIapPackage();
            return;
        }
        // With the card gone the pack is still credited, but without the events and the notice.
        IAPController::GrantCoinPack(pack);
    };
    iap->OnPurchaseClicked(product_id);
}

void ShopElementDetails::Instances_onBuySuccsesIapPackage() {
    // Credited first: if this throws, no success is tracked or shown.
    IAPController::GrantCoinPack({id, {}, value, price, life_bonus, product_id});
    if (trackCoinSource) trackCoinSource(value);
    if (trackShopBuy) trackShopBuy(*this, "shop_buy_success");
    if (ZorvManager* overlay = ZorvManager::Instance.Get())
        overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "success"),
                               TGlobal::GetLocalizedString("Zorv", "successful_transaction"), nullptr);
}
