/*
 * Fills in and sells the shop's two ad-removal cards and takes them away once ads are gone. Start
 * writes the prices, a click goes through RemoveAdsOffer::Buy to the matching success handler, and
 * both handlers end in CheckActive, which hides the object and lays the shop out again. While the
 * component is enabled, the purchase event runs the same check.
 */
#include "game/economy/offers/ShopRemoveAdsPack.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/economy/HomeScreenLink.h"
#include "game/economy/ShopController.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/economy/offers/OfferGrantFeedback.h"
#include "game/economy/offers/RemoveAdsOffer.h"
#include "game/foundation/Configs.h"

void ShopRemoveAdsPack::OnEnable() {
    purchased = SubscriptionAssistant::onPurchasedRemoveAdFull.Add([this] { CheckActive(); });
}

void ShopRemoveAdsPack::OnDisable() {
    SubscriptionAssistant::onPurchasedRemoveAdFull.Remove(purchased);
}

void ShopRemoveAdsPack::Start() {
    if (Configs::isRemoveAdsFull) {
        CheckActive();
        return;
    }
    if (txtPriceNormal) txtPriceNormal->SetText(RemoveAdsOffer::PriceText(false));
    if (txtPriceDouble) txtPriceDouble->SetText(RemoveAdsOffer::PriceText(true));
    if (txtDoubleBonusCoin) txtDoubleBonusCoin->SetText("x" + std::to_string(RemoveAdsOffer::CoinBonus()));
}

void ShopRemoveAdsPack::CheckActive() {
    // Does nothing until Configs::isRemoveAdsFull is set. The object goes inactive before
    // LayoutSections, so the layout runs with the cards already hidden.
    if (!Configs::isRemoveAdsFull) return;
    GetGameObject().SetActive(false);
    if (ShopController* shop = ShopController::Instance()) shop->LayoutSections();
}

void ShopRemoveAdsPack::BuyRemoveAdsNormal() {
    // The purchase can finish after the shop is gone, so the callback tests this Ref before it
    // calls the handler.
    engine::Ref<ShopRemoveAdsPack> self(this);
    RemoveAdsOffer::Buy(false, [self] {
        if (self) self->Instances_onBuySuccsesNormalIapPackage();
    });
}

void ShopRemoveAdsPack::BuyRemoveAdsDoubleClick() {
    engine::Ref<ShopRemoveAdsPack> self(this);
    RemoveAdsOffer::Buy(true, [self] {
        if (self) self->Instances_onBuySuccsesIapPackage_Double();
    });
}

void ShopRemoveAdsPack::Instances_onBuySuccsesNormalIapPackage() {
    OfferGrantFeedback::RelayoutLevelWithoutBanner();
    OfferGrantFeedback::Notify("remove_ads_successfully");
    CheckActive();
}

void ShopRemoveAdsPack::Instances_onBuySuccsesIapPackage_Double() {
    // The bonus is read for tracking and the message text; this handler adds no coins itself.
    const int bonus = RemoveAdsOffer::CoinBonus();
    OfferGrantFeedback::TrackCoins(bonus, TrackingPlacement::ads_remove);
    OfferGrantFeedback::RelayoutLevelWithoutBanner();
    OfferGrantFeedback::Notify("remove_ads_successfully_100", std::to_string(bonus));
    HomeScreenLink::onShowHomePage.Invoke();
    CheckActive();
}
