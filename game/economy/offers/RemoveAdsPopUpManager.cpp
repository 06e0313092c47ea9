/*
 * Builds, prices and sells both ad-removal popups with one component. RegisterPrefabs stores a
 * builder for each address; a builder sets withCoins and the text references, which Start then
 * fills. A purchase goes through RemoveAdsOffer::Buy, whose callback tracks the coins, lays the
 * level out again, thanks the player and closes the popup.
 */
#include "game/economy/offers/RemoveAdsPopUpManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/offers/OfferGrantFeedback.h"
#include "game/economy/offers/RemoveAdsOffer.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/level_screens/UIGameManager.h"

void RemoveAdsPopUpManager::Start() {
    if (txtPrice) txtPrice->SetText(RemoveAdsOffer::PriceText(withCoins));
    if (txtCoinBonus) txtCoinBonus->SetText("x" + std::to_string(RemoveAdsOffer::CoinBonus()));
}

void RemoveAdsPopUpManager::BuyRemoveAdsClick() {
    engine::Ref<RemoveAdsPopUpManager> self(this);
    // Buy credits the removal before it calls back, so a popup that is gone by then costs only the
    // feedback.
    RemoveAdsOffer::Buy(withCoins, [self] {
        if (self) self->Instances_onBuySuccsesIapPackage();
    });
}

void RemoveAdsPopUpManager::Instances_onBuySuccsesIapPackage() {
    // The plain offer gives 0 here, which sends no coin event and selects the notice without an
    // amount.
    const int bonus = withCoins ? RemoveAdsOffer::CoinBonus() : 0;
    OfferGrantFeedback::TrackCoins(bonus, TrackingPlacement::ads_remove);
    OfferGrantFeedback::RelayoutLevelWithoutBanner();
    // On the home screen the double pack's popup thanks without the bonus; in a level it names it.
    if (bonus > 0 && OfferGrantFeedback::InLevel())
        OfferGrantFeedback::Notify("remove_ads_successfully_100", std::to_string(bonus));
    else
        OfferGrantFeedback::Notify("remove_ads_successfully");
    ClosePopUpClick();
}

void RemoveAdsPopUpManager::ClosePopUpClick() {
    // Closing without a purchase brings popupBannerAds back and lets the level go on at once.
    // After a purchase the flag is already set, so this is skipped and the level waits until the
    // thanks notice is closed.
    if (OfferGrantFeedback::InLevel() && !Configs::isRemoveAdsFull)
        if (UIGameManager* level = UIGameManager::instance.Get()) {
            if (level->popupBannerAds) level->popupBannerAds->SetActive(true);
            level->isShowUIRemoveAds = false;
        }
    // A popup that was given no animation is destroyed directly.
    if (popUp)
        popUp->ClosePopUp(true);
    else
        engine::Destroy(GetGameObject());
}

void RemoveAdsPopUpManager::RegisterPrefabs() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    for (const bool withCoins : {false, true}) {
        // The builder runs later, when the loop variable is gone, so withCoins is captured by
        // value; the localized texts are read at that time too.
        assets->Catalog().RegisterPrefab(withCoins ? kDoubleAddress : kAddress, [withCoins] {
            PopUpShell shell =
                PopUpShell::Build(withCoins ? "RemoveAdsPopUp_DoublePack" : "RemoveAdsPopUp",
                                  TGlobal::GetLocalizedString("Zorv", "remove_ads"), {900, 900});
            auto& popup = shell.root->AddComponent<RemoveAdsPopUpManager>();
            popup.withCoins = withCoins;
            popup.popUp = *shell.animation;
            engine::Transform& body = shell.body->GetTransform();
            const engine::Color ink{0.45f, 0.24f, 0.12f};
            PopUpShell::Image("ImgNoAds", body, UiSprites::Lock, {withCoins ? -130.f : 0.f, 160}, {260, 260});
            if (withCoins) {
                PopUpShell::Image("ImgCoin", body, UiSprites::Coin, {150, 190}, {170, 170});
                popup.txtCoinBonus =
                    PopUpShell::Label("TxtCoinBonus", body, "", {150, 70}, {300, 80}, 64, ink);
            }
            PopUpShell::Label("TxtDescription", body, TGlobal::GetLocalizedString("Zorv", "remove_ads_desc"),
                              {0, -60}, {800, 80}, 44, ink);
            engine::Button& buy =
                PopUpShell::PillButton("BtnBuy", body, UiSprites::ButtonGreen, "", {0, -260}, {420, 140});
            // The price goes into the button's own label, which is created empty and filled by
            // Start.
            popup.txtPrice = buy.GetGameObject().GetComponentInChildren<engine::Text>();
            engine::Ref<RemoveAdsPopUpManager> self(popup);
            (void)buy.OnClick().Add([self] {
                if (self) self->BuyRemoveAdsClick();
            });
            (void)shell.close->OnClick().Add([self] {
                if (self) self->ClosePopUpClick();
            });
            // A member of a local object is not moved implicitly on return, so std::move is needed
            // to hand the root over.
            return std::move(shell.root);
        });
    }
}
