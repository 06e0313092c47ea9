/*
 * Shows the starter pack and sells it, either as a card in the shop or as a popup of its own.
 * Build creates the widgets with empty texts, and Start later copies the pack and the remaining
 * time from StarterPackManager, fills the texts and starts the countdown. A click on buy installs
 * a success callback in IAPController that grants the pack and then lets the view, if it still
 * exists, track, notify and hide or close itself. The inShop flag picks between those two endings.
 */
#include "game/economy/offers/StarterPackUIController.h"

#include "engine/assets/AssetSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/HomeScreenLink.h"
#include "game/economy/IAPController.h"
#include "game/economy/ShopController.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/offers/OfferGrantFeedback.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"

void StarterPackUIController::Start() {
    // The view works on its own copy of the pack and the time. Without a manager timeRemain stays
    // 0 and the countdown ends at once.
    if (const StarterPackManager* manager = StarterPackManager::instance.Get()) {
        starterPackData = manager->starterPackData;
        timeRemain = manager->timeRemain;
    }
    // The store's localized price wins; the pack's own price_text is shown when the store gives an
    // empty string or there is no IAPController.
    const std::string store =
        IAPController::Instance ? IAPController::Instance->GetLocalizedPrice(starterPackData.package_id) : "";
    if (txtPrice) txtPrice->SetText(store.empty() ? starterPackData.price_text : store);
    const std::pair<engine::Ref<engine::Text>*, RewardType> labels[] = {
        {&txtXGold, RewardType::Gold},           {&txtXMegaClock, RewardType::Boost_MegaClock},
        {&txtXBomb, RewardType::Boost_Airplane}, {&txtXUndo, RewardType::Boost_Undo},
        {&txtXMagnet, RewardType::Boost_Magnet}, {&txtXFreeze, RewardType::Boost_Freeze},
        {&txtXFan, RewardType::Boost_Fan}};
    for (const auto& [label, type] : labels) {
        // A pack without this reward type yields null, and the label then reads "x0".
        const TypeAmountReward* reward = starterPackData.GetRewardCount(type);
        if (*label) (*label)->SetText("x" + std::to_string(reward ? reward->amount : 0));
    }
    CountDown().Forget();
}

engine::Task<void> StarterPackUIController::CountDown() {
    engine::Ref<StarterPackUIController> self(this);
    // self is tested first because the view may be destroyed during the delay, and timeRemain is a
    // member of it.
    while (self && timeRemain > 0 && !Configs::IsEndOfDayShowStarterPack) {
        // The count drops before it is shown: starting from 3, the label reads 2, 1 and 0 at
        // one-second steps, then the loop ends.
        --timeRemain;
        if (txtTimeCountDown)
            txtTimeCountDown->SetText(TGlobal::ConvertTimeToString(static_cast<float>(timeRemain)));
        co_await engine::Delay(1000);
    }
}

void StarterPackUIController::OnClickBuy() {
    IAPController* iap = IAPController::Instance.Get();
    if (!iap || starterPackData.package_id.empty()) return;
    engine::Ref<StarterPackUIController> self(this);
    iap->onBuySuccsesIapPackage = nullptr;
    // The pack is captured by value, so GrantPack still has its contents if the view is closed
    // before the purchase completes. Only the visual follow-up depends on self. Assigning replaces
    // the handler of an earlier click, so one purchase does not run two grants from this view.
    iap->onBuySuccsesIapPackage = [self, pack = starterPackData] {
        StarterPackManager::GrantPack(pack);
        if (self) self->Instances_onBuySuccsesIapPackage();
    };
    // The purchase starts only after the callback is in place, so a quick result finds it.
    iap->OnPurchaseClicked(starterPackData.package_id);
}

void StarterPackUIController::Instances_onBuySuccsesIapPackage() {
    const TypeAmountReward* gold = starterPackData.GetRewardCount(RewardType::Gold);
    OfferGrantFeedback::TrackCoins(gold ? gold->amount : 0, TrackingPlacement::starter_pack);
    if (!OfferGrantFeedback::InLevel()) OfferGrantFeedback::Notify("successful_transaction");
    if (inShop) {
        // Hide first, then lay out, so the shop closes the gap the card leaves.
        GetGameObject().SetActive(false);
        if (ShopController* shop = ShopController::Instance()) shop->LayoutSections();
        HomeScreenLink::onStarterPackChanged.Invoke();
        HomeScreenLink::onShowHomePage.Invoke();
    } else
        ClosePopUpClick();
}

void StarterPackUIController::ClosePopUpClick() {
    // Once the offer has run out, closing also tells the home screen to refresh its starter-pack
    // state.
    if (!StarterPackManager::IsOfferRunning()) HomeScreenLink::onStarterPackChanged.Invoke();
    if (popUp)
        popUp->ClosePopUp(true);
    else
        engine::Destroy(GetGameObject());
}

StarterPackUIController& StarterPackUIController::Build(engine::GameObject& root, engine::Transform& parent,
                                                        float width) {
    auto& view = root.AddComponent<StarterPackUIController>();
    const engine::Color ink{0.45f, 0.24f, 0.12f};
    const std::pair<engine::Ref<engine::Text>*, const UiSprite*> cells[] = {
        {&view.txtXGold, &UiSprites::Coin},     {&view.txtXMegaClock, &UiSprites::MegaClock},
        {&view.txtXBomb, &UiSprites::Bomb},     {&view.txtXUndo, &UiSprites::Undo},
        {&view.txtXMagnet, &UiSprites::Magnet}, {&view.txtXFreeze, &UiSprites::Freeze},
        {&view.txtXFan, &UiSprites::Fan}};
    // Seven equal columns inside a margin of 30 on each side. For a width of 980 the step is 920 /
    // 7, about 131.4, which puts the first centre at about -394, the fourth at 0 and the last at
    // about 394.
    const float step = (width - 60) / 7.f;
    for (int i = 0; i < 7; ++i) {
        const float x = -width / 2 + 30 + step * (static_cast<float>(i) + 0.5f);
        const auto& [label, sprite] = cells[i];
        PopUpShell::Image("Icon" + std::to_string(i), parent, *sprite, {x, 30}, {step * 0.8f, step * 0.8f});
        *label = PopUpShell::Label("TxtX" + std::to_string(i), parent, "", {x, 30 - step * 0.55f}, {step, 44},
                                   38, ink);
    }
    view.txtTimeCountDown =
        PopUpShell::Label("TxtTimeCountDown", parent, "", {-width / 4, -130}, {360, 60}, 44, ink);
    engine::Button& buy =
        PopUpShell::PillButton("BtnBuy", parent, UiSprites::ButtonGreen, "", {width / 4, -130}, {300, 110});
    // The pill button is built with an empty caption, and its text child becomes the price label
    // that Start fills.
    view.txtPrice = buy.GetGameObject().GetComponentInChildren<engine::Text>();
    engine::Ref<StarterPackUIController> self(view);
    (void)buy.OnClick().Add([self] {
        if (self) self->OnClickBuy();
    });
    return view;
}

void StarterPackUIController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("StarterPackCanvas",
                                             TGlobal::GetLocalizedString("Zorv", "starter_pack"), {980, 560});
        StarterPackUIController& view = Build(*shell.root, shell.body->GetTransform(), 980);
        // Setting popUp makes ClosePopUpClick close through the animation instead of destroying
        // the object. inShop keeps its default of false here, so a purchase closes the popup.
        view.popUp = *shell.animation;
        engine::Ref<StarterPackUIController> self(view);
        (void)shell.close->OnClick().Add([self] {
            if (self) self->ClosePopUpClick();
        });
        return std::move(shell.root);
    });
}
