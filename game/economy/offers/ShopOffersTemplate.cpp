/*
 * Builds the shop's offer rows in code and registers the prefabs of the ad-removal popups and of
 * StarterPackUIController. Register leaves a builder in ShopController::buildOffers; when it is
 * called, each helper adds a row, puts the offer's component on it and links the child texts and
 * buttons to that component. Prices, bundle names and rewards are left empty here for the
 * components to fill in. The button handlers hold a Ref to their card, so a click after the card
 * is gone does nothing.
 */
#include "game/economy/offers/ShopOffersTemplate.h"

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/ShopController.h"
#include "game/economy/offers/BundlePackageElement.h"
#include "game/economy/offers/OfferRewardCell.h"
#include "game/economy/offers/RemoveAdsPopUpManager.h"
#include "game/economy/offers/ShopFreeGoldPack.h"
#include "game/economy/offers/ShopRemoveAdsPack.h"
#include "game/economy/offers/StarterPackUIController.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"

namespace {

const engine::Color kInk{0.45f, 0.24f, 0.12f};
constexpr float kWidth = 1000;

// Creates a row at offset 0, 0 and appends it to shop.sections, so the order of the calls is the
// order of the sections. Passing false for panel leaves out the background, as the ad-removal row
// does because its two cards bring their own.
engine::RectTransform& Row(ShopController& shop, engine::Transform& content, const std::string& name,
                           float height, bool panel = true) {
    engine::RectTransform& row = PopUpShell::TopRect(name, content, 0, 0, {kWidth, height});
    if (panel) UiSprites::Apply(row.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
    shop.sections.emplace_back(row);
    return row;
}

// The event handle is dropped, so the handler is not removed from here later and has to cope with
// a card that no longer exists. The button is returned so that the caller can find its label.
template <typename Handler>
engine::Button& Buy(engine::Transform& parent, engine::Vector2 at, engine::Vector2 size, Handler handler) {
    engine::Button& button = PopUpShell::PillButton("BtnBuy", parent, UiSprites::ButtonGreen, "", at, size);
    (void)button.OnClick().Add(std::move(handler));
    return button;
}

void StarterPackRow(ShopController& shop, engine::Transform& content) {
    engine::RectTransform& row = Row(shop, content, "StarterPack", 380);
    PopUpShell::Label("TxtTitle", row.GetTransform(), TGlobal::GetLocalizedString("Zorv", "starter_pack"),
                      {0, 140}, {700, 70}, 56, kInk);
    StarterPackUIController& view =
        StarterPackUIController::Build(row.GetGameObject(), row.GetTransform(), kWidth);
    // The same controller also registers a prefab of its own; this flag marks the view built into
    // the shop.
    view.inShop = true;
    shop.starterPack = row.GetGameObject();
}

void RemoveAdsRow(ShopController& shop, engine::Transform& content) {
    engine::RectTransform& row = Row(shop, content, "RemoveAds", 300, false);
    // One component on the row serves both cards and holds the price texts of both.
    auto& cards = row.GetGameObject().AddComponent<ShopRemoveAdsPack>();
    engine::Ref<ShopRemoveAdsPack> self(cards);
    for (const bool withCoins : {false, true}) {
        // Each card is 484 wide and centred 252 from the middle, so they span -494 to -10 and 10
        // to 494: a gap of 20 inside the row's 1000.
        engine::RectTransform& card =
            PopUpShell::Rect(withCoins ? "RemoveAdsDouble" : "RemoveAdsNormal", row.GetTransform(),
                             {withCoins ? 252.f : -252.f, 0}, {484, 300});
        UiSprites::Apply(card.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
        engine::Transform& t = card.GetTransform();
        PopUpShell::Label("TxtTitle", t, TGlobal::GetLocalizedString("Zorv", "remove_ads"), {0, 100},
                          {440, 60}, 46, kInk);
        PopUpShell::Image("ImgNoAds", t, UiSprites::Lock, {withCoins ? -120.f : 0.f, 10}, {120, 120});
        if (withCoins) {
            PopUpShell::Image("ImgCoin", t, UiSprites::Coin, {60, 10}, {100, 100});
            cards.txtDoubleBonusCoin = PopUpShell::Label("TxtBonus", t, "", {160, 10}, {160, 60}, 44, kInk);
        }
        engine::Button& buy = Buy(t, {0, -95}, {300, 100}, [self, withCoins] {
            if (!self) return;
            withCoins ? self->BuyRemoveAdsDoubleClick() : self->BuyRemoveAdsNormal();
        });
        (withCoins ? cards.txtPriceDouble : cards.txtPriceNormal) =
            buy.GetGameObject().GetComponentInChildren<engine::Text>();
    }
}

void BundleRow(ShopController& shop, engine::Transform& content, const char* type) {
    // The number of rewards is not known yet, so all eight cells are built and the card's Start
    // hides those it does not need.
    constexpr int cells = 8;
    engine::RectTransform& row = Row(shop, content, std::string("Bundle_") + type, 330);
    auto& card = row.GetGameObject().AddComponent<BundlePackageElement>();
    // Has to be set before the card's Start, which finds the bundle by this type.
    card.bundleType = type;
    engine::Transform& t = row.GetTransform();
    card.txtBundleName = PopUpShell::Label("TxtBundleName", t, "", {-200, 115}, {560, 70}, 52, kInk);
    engine::Ref<BundlePackageElement> self(card);
    engine::Button& buy = Buy(t, {330, 110}, {280, 100}, [self] {
        if (self) self->OnClickBuy();
    });
    card.txtPrice = buy.GetGameObject().GetComponentInChildren<engine::Text>();
    // The cells share this parent so that the card can shift them together when seven are shown.
    card.boosterParent = PopUpShell::Rect("Rewards", t, {0, -40}, {kWidth - 40, 160});
    // 940 / 8 gives a step of 117.5. The half step centres each cell in its slot, so the first
    // lies at -411.25 and the last at 411.25; a cell is 0.85 of a step wide, which leaves a gap
    // between neighbours.
    constexpr float step = (kWidth - 60) / cells;
    for (int j = 0; j < cells; ++j) {
        const float x = -(kWidth - 60) / 2 + step * (static_cast<float>(j) + 0.5f);
        card.rewardItems.emplace_back(
            OfferRewardCell::Build(card.boosterParent->GetTransform(), x, 10, step * 0.85f));
    }
}

void FreeCoinsRow(ShopController& shop, engine::Transform& content) {
    engine::RectTransform& row = Row(shop, content, "FreeCoins", 200);
    auto& card = row.GetGameObject().AddComponent<ShopFreeGoldPack>();
    engine::Transform& t = row.GetTransform();
    PopUpShell::Image("ImgCoin", t, UiSprites::Coin, {-380, 0}, {140, 140});
    PopUpShell::Label("TxtTitle", t, TGlobal::GetLocalizedString("Zorv", "free_coins"), {-90, 30}, {400, 70},
                      52, kInk);
    PopUpShell::Label("TxtAmount", t, "x" + std::to_string(ShopFreeGoldPack::Coins), {-90, -40}, {400, 60},
                      44, kInk);
    engine::Ref<ShopFreeGoldPack> self(card);
    engine::Button& watch =
        PopUpShell::PillButton("BtnWatch", t, UiSprites::ButtonBlue, "", {300, 0}, {300, 110});
    (void)watch.OnClick().Add([self] {
        if (self) self->OnClickWatchAds();
    });
    // The button's own label says "free" and the countdown lies over the same button;
    // ShopFreeGoldPack shows one and hides the other.
    engine::Text& free = *watch.GetGameObject().GetComponentInChildren<engine::Text>();
    free.SetText(TGlobal::GetLocalizedString("Zorv", "free"));
    card.txtFree = free.GetGameObject();
    card.txtTimeCountDown =
        PopUpShell::Label("TxtTimeCountDown", watch.GetTransform(), "", {0, 6}, {280, 70}, 40);
}

}  // namespace

namespace ShopOffersTemplate {

void Register() {
    // Only stores the builder. The rows and their localized texts are made when the shop calls it.
    ShopController::buildOffers = [](ShopController& shop, engine::Transform& content) {
        StarterPackRow(shop, content);
        RemoveAdsRow(shop, content);
        // Each name has to match the type of a bundle in the loaded data, or that card hides
        // itself at Start.
        for (const char* type : {"bundle_small", "bundle_medium", "bundle_large"})
            BundleRow(shop, content, type);
        FreeCoinsRow(shop, content);
    };
    RemoveAdsPopUpManager::RegisterPrefabs();
    StarterPackUIController::RegisterPrefab();
}

}  // namespace ShopOffersTemplate
