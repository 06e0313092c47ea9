/*
 * Fills a shop card from the bundle whose type it carries and sells that bundle through
 * IAPController. Start looks the bundle up and keeps a copy, which the name, price, reward cells
 * and purchase all draw on; until then ChangeLanguage and OnClickBuy do nothing. A completed
 * purchase grants the goods first and then reports to the card, if it still exists.
 */
#include "game/economy/offers/BundlePackageElement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/HomeScreenLink.h"
#include "game/economy/IAPController.h"
#include "game/economy/ShopController.h"
#include "game/economy/offers/OfferGrantFeedback.h"
#include "game/economy/offers/OfferRewardCell.h"
#include "game/foundation/LanguageLoader.h"

void BundlePackageElement::OnEnable() {
    if (LanguageLoader* language = LanguageLoader::Instance.Get())
        languageChanged = language->languageChanged.Add([this] { ChangeLanguage(); });
}

void BundlePackageElement::OnDisable() {
    if (LanguageLoader* language = LanguageLoader::Instance.Get())
        language->languageChanged.Remove(languageChanged);
}

void BundlePackageElement::Start() {
    const BundlePackageController* bundles = BundlePackageController::instance.Get();
    const Bundle* found = bundles ? bundles->bundlePackageData.GetBundleByType(bundleType) : nullptr;
    if (!found) {
        engine::Log::Format("Bundle card: no bundle of type '{}'; the card hides", bundleType);
        GetGameObject().SetActive(false);
        // The shop lays its sections out again because this one has just been hidden.
        if (ShopController* shop = ShopController::Instance()) shop->LayoutSections();
        return;
    }
    bundle = *found;
    ChangeLanguage();
    std::string price =
        IAPController::Instance ? IAPController::Instance->GetLocalizedPrice(bundle->package_id) : "";
    if (txtPrice) txtPrice->SetText(price.empty() ? bundle->price_text : price);
    std::size_t shown = 0;
    for (std::size_t j = 0; j < rewardItems.size(); ++j) {
        OfferRewardCell* cell = rewardItems[j].Get();
        if (!cell) continue;
        // Cells past the end of the rewards are switched off: with 5 rewards and 8 cells, cells 0
        // to 4 show and 5 to 7 hide.
        const bool used = j < bundle->rewards.size();
        cell->GetGameObject().SetActive(used);
        if (used) {
            cell->Init(bundle->rewards[j]);
            ++shown;
        }
    }
    // With seven of eight cells shown the last one is hidden, so the group sits left of centre;
    // moving the parent to x = 28 brings it back part of the way. Its y is kept.
    if (shown == 7 && boosterParent) {
        const engine::Vector2 at = boosterParent->GetAnchoredPosition();
        boosterParent->SetAnchoredPosition3D({28, at.y, 0});
    }
}

void BundlePackageElement::ChangeLanguage() {
    if (bundle && txtBundleName) txtBundleName->SetText(bundle->bundle_name.GetText());
}

void BundlePackageElement::OnClickBuy() {
    IAPController* iap = IAPController::Instance.Get();
    if (!iap || !bundle) return;
    engine::Ref<BundlePackageElement> self(this);
    // Copied: the card may be gone when the store answers, the goods must not be.
    iap->onBuySuccsesIapPackage = nullptr;
    iap->onBuySuccsesIapPackage = [self, paid = *bundle] {
        BundlePackageController::GrantBundle(paid);
        if (self) self->Instances_onBuySuccsesIapPackage();
    };
    iap->OnPurchaseClicked(bundle->package_id);
}

void BundlePackageElement::Instances_onBuySuccsesIapPackage() {
    if (!bundle) return;
    // Takes the first reward's amount as the coins, so the bundle's list has to lead with them; an
    // empty list gives 0, which TrackCoins drops.
    OfferGrantFeedback::TrackCoins(bundle->rewards.empty() ? 0 : bundle->rewards.front().amount,
                                   TrackingPlacement::season_bundle);
    OfferGrantFeedback::Notify("successful_transaction");
    HomeScreenLink::onStarterPackChanged.Invoke();
    HomeScreenLink::onShowHomePage.Invoke();
}
