/*
 * Looks up the two ad-removal products in the data SubscriptionAssistant holds and sells either
 * one through IAPController. Each query goes through Data again and, without an assistant, gives
 * an empty text or 0.
 */
#include "game/economy/offers/RemoveAdsOffer.h"

#include "game/economy/IAPController.h"
#include "game/economy/SubscriptionAssistant.h"

namespace RemoveAdsOffer {

namespace {
// Points into the assistant itself, so callers use it at once and do not keep it.
const RemoveAdsData* Data() {
    const SubscriptionAssistant* offers = SubscriptionAssistant::instance.Get();
    return offers ? &offers->removeAdsData : nullptr;
}
}  // namespace

std::string ProductId(bool withCoins) {
    const RemoveAdsData* data = Data();
    if (!data) return {};
    return withCoins ? data->double_pack_remove_ads.package_id : data->normal_remove_ads.package_id;
}

std::string PriceText(bool withCoins) {
    const RemoveAdsData* data = Data();
    if (!data) return {};
    const std::string store =
        IAPController::Instance ? IAPController::Instance->GetLocalizedPrice(ProductId(withCoins)) : "";
    if (!store.empty()) return store;
    return withCoins ? data->double_pack_remove_ads.price_text : data->normal_remove_ads.price_text;
}

int CoinBonus() {
    const RemoveAdsData* data = Data();
    return data ? data->double_pack_remove_ads.coin_bonus : 0;
}

void Buy(bool withCoins, std::function<void()> afterGrant) {
    IAPController* iap = IAPController::Instance.Get();
    if (!iap) return;
    // Read before the purchase starts and captured by value, so the credit does not depend on the
    // offer data when the store answers.
    const int bonus = withCoins ? CoinBonus() : 0;
    iap->onBuySuccsesIapPackage = nullptr;
    iap->onBuySuccsesIapPackage = [bonus, afterGrant = std::move(afterGrant)] {
        // The removal comes first because the popup's callback tests Configs::isRemoveAdsFull when
        // it closes.
        SubscriptionAssistant::GrantRemoval(bonus);
        if (afterGrant) afterGrant();
    };
    iap->OnPurchaseClicked(ProductId(withCoins));
}

}  // namespace RemoveAdsOffer
