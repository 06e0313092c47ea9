/*
 * Sells a pack of one booster for coins or for a run of rewarded adverts, on the home screen and
 * inside a level. InitDataAndShow stores the booster in boostInfo, which pricing, progress and
 * reward all read afterwards. Both ways of paying end in AddReward and then CloseClickNoad, and
 * isCloseClick lets a showing close once. Which screen is open decides where the reward goes, what
 * closing restores and whether the object is kept or released.
 */
#include "game/level_screens/LevelInfoPurchase.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/ui/Canvas.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/ShopController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/BoostIcon.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/IronSourceController.h"

namespace {

// The home copy sits beside the pre-level popup; the level scene has none.
bool OnHomeScreen() {
    return static_cast<bool>(LevelInfoCanvas::Instance);
}

}  // namespace

void LevelInfoPurchase::Awake() {
    Singleton::Awake();
}

void LevelInfoPurchase::OnDestroy() {
    // Ends a countdown that is still waiting, so ColdownAds leaves through its catch instead of
    // going on with a destroyed popup.
    cstColdownAds.Cancel();
}

// The name of the booster type is part of the key, so each booster counts its own adverts; a
// changed name would start its count again from 0.
std::string LevelInfoPurchase::ProgressKey() const {
    return "ProgressKey" + std::string(EnumName(boostInfo.boostType()));
}

void LevelInfoPurchase::InitDataAndShow(const BoostInfo& info) {
    // CloseClick undoes the matching half: it hides the header in a level and removes the shop
    // highlight at home.
    if (LevelPanelServices::InLevelScene()) {
        LevelPanelServices::ShowHeader();
    } else {
        // The home copy is reused: each showing may close once.
        isCloseClick = false;
        if (HeaderUIManager* header = HeaderUIManager::Instance()) header->HightLightShop();
    }
    // Has to come before UpdateProgress, because ProgressKey is built from boostInfo.
    boostInfo = info;
    if (imgBooster) UiSprites::Apply(*imgBooster, BoostIcon(boostInfo.boostType()));
    if (txtDescription)
        txtDescription->SetText(LanguageLoader::GetLocalizeString(boostInfo.language_description));
    if (txtPrice) txtPrice->SetText(std::to_string(boostInfo.price));
    if (txtWatchAds) txtWatchAds->SetText(TGlobal::GetLocalizedString("Zorv", "watch_3_ads"));
    UpdateProgress();
    LevelPanelServices::ReportAdPrompt(TrackingPlacement::normal_buy_booster, boostInfo.boost_name);
}

void LevelInfoPurchase::UpdateProgress() {
    // A booster with no saved count reads 0 and shows 0/3. The 3 in the text is written out, so it
    // has to change together with AdsPerPack.
    if (txtProgress) txtProgress->SetText(std::to_string(engine::Prefs::GetInt(ProgressKey(), 0)) + "/3");
}

void LevelInfoPurchase::AddProgress() {
    engine::Prefs::SetInt(ProgressKey(), engine::Prefs::GetInt(ProgressKey(), 0) + 1);
    // Saved at once, so an advert already watched still counts after the game is closed.
    engine::Prefs::Save();
    UpdateProgress();
}

void LevelInfoPurchase::BuyClick() {
    if (isCloseClick) return;
    // Having exactly the price is enough: at a price of 100, 100 coins buy the pack and 99 lead to
    // the shop.
    if (Configs::Coin < boostInfo.price) {
        OpenShopForCoins().Forget();
        return;
    }
    LevelPanelServices::ReportCoinsSpent(boostInfo.price, TrackingPlacement::normal_buy_booster,
                                         boostInfo.boost_name);
    {
        // The coins and the boosters they buy are kept together or not at all.
        engine::PrefsBatch purchase;
        HeaderUIManager::AddCoin(-boostInfo.price, 0.5f);
        AddReward();
        purchase.Commit();
    }
    // Closing waits until the batch is committed and out of scope. It also sets isCloseClick, so a
    // second tap on Buy returns at the top and cannot charge again.
    CloseClickNoad();
}

// Too few coins never grants anything: it leads to the shop.
engine::Task<void> LevelInfoPurchase::OpenShopForCoins() {
    if (OnHomeScreen()) {
        GetGameObject().SetActive(false);
        // At home the shop page replaces the pre-level popup.
        if (HeaderUIManager::openShop) HeaderUIManager::openShop();
    } else if (LevelPanelServices::InLevelScene()) {
        // The popup may be destroyed while the shop is loading, and the report below still reads
        // boostInfo, so the Ref is checked after the wait.
        engine::Ref<LevelInfoPurchase> self(this);
        if (!ShopController::Instance())
            if (UIGameManager* hud = UIGameManager::instance.Get()) co_await hud->ShowShop();
        if (!self) co_return;
    } else {
        co_return;
    }
    LevelPanelServices::ReportShopOpenForCoins(EventShopAction::not_enough_coin_buy_booster_normal,
                                               TrackingPlacement::not_enough_coin_buy_booster_normal,
                                               boostInfo.boost_name);
}

void LevelInfoPurchase::WatchAdClick() {
    if (waitBtnAds || isCloseClick) return;
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) return;
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::normal_buy_booster;
    record.story = LevelPanelServices::CurrentStory();
    record.booster = boostInfo.boost_name;
    // The number of the advert about to be watched: with 1 already saved, the record says 2.
    record.time = std::to_string(engine::Prefs::GetInt(ProgressKey(), 0) + 1);
    engine::Ref<LevelInfoPurchase> self(this);
    // Runs when the reward is granted. With 2 saved, AddProgress stores 3, which reaches
    // AdsPerPack: the count goes back to 0 for the next pack, the reward is added and the popup
    // closes. With 0 or 1 saved it stays open for another advert.
    ads->ShowReward(record, [self] {
        if (!self) return;
        self->ColdownAds(3).Forget();
        self->AddProgress();
        if (engine::Prefs::GetInt(self->ProgressKey(), 0) >= AdsPerPack) {
            engine::Prefs::SetInt(self->ProgressKey(), 0);
            self->AddReward();
            self->CloseClickNoad();
        }
    });
}

// Blocks the advert button through waitBtnAds for the given seconds. A call with 3 shows 3s, 2s
// and 1s, each for 1000 ms, then restores the label and its colour.
engine::Task<void> LevelInfoPurchase::ColdownAds(int second) {
    engine::Ref<LevelInfoPurchase> self(this);
    waitBtnAds = true;
    const engine::CancellationToken token = cstColdownAds.Token();
    try {
        for (int left = second; left > 0; --left) {
            if (txtWatchAds) {
                txtWatchAds->SetText("Available in " + std::to_string(left) + "s");
                txtWatchAds->SetColor(engine::Color{89 / 255.0f, 89 / 255.0f, 89 / 255.0f});
            }
            co_await engine::Delay(1000, token);
            // The object can be gone after any wait, so no member is touched before this check.
            if (!self) co_return;
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (txtWatchAds) {
        txtWatchAds->SetColor(engine::Color{65 / 255.0f, 15 / 255.0f, 104 / 255.0f});
        txtWatchAds->SetText(TGlobal::GetLocalizedString("Zorv", "watch_3_ads"));
    }
    waitBtnAds = false;
}

// Adds PackSize of the booster to the stock and refreshes whatever shows the count on the current
// screen; it takes no payment itself.
void LevelInfoPurchase::AddReward() {
    const BoostType type = boostInfo.boostType();
    if (LevelInfoCanvas* home = LevelInfoCanvas::Instance.Get()) {
        if (BoostManager* boosts = BoostManager::Instance()) boosts->AddBoost(type, PackSize);
        home->InitData();
        return;
    }
    // These two are not counted by a button of the level's booster bar here, so the stock is
    // raised and the listeners of reloadBooster are told.
    if (type == BoostType::MegaClock || type == BoostType::Airplane) {
        if (BoostManager* boosts = BoostManager::Instance()) boosts->AddBoost(type, PackSize);
        UIGameManager::reloadBooster.Invoke();
        return;
    }
    // Other boosters go through the button in use, which takes the added count itself; the stock
    // is raised directly only when there is no such button, so the pack is added once.
    BoostController* controller = BoostController::instance.Get();
    if (BoostButton* button = controller ? controller->currentBoostButton.Get() : nullptr)
        button->AddCount(PackSize);
    else if (BoostManager* boosts = BoostManager::Instance())
        boosts->AddBoost(type, PackSize);
}

void LevelInfoPurchase::CloseClickNoad() {
    engine::Log::Write("Close No Ads");
    CloseClick();
}

void LevelInfoPurchase::CloseClick() {
    if (isCloseClick) return;
    isCloseClick = true;
    if (OnHomeScreen()) {
        if (HeaderUIManager* header = HeaderUIManager::Instance()) header->UnHightLightShop();
        // The body returns before the closing animation starts, so the pre-level popup is already
        // there as this one goes away.
        if (LevelInfoCanvas* home = LevelInfoCanvas::Instance.Get()) home->ShowMainPopup();
        if (PopUpAnimation* animation = popUp.Get())
            animation->ClosePopUp(false);
        else
            GetGameObject().SetActive(false);
        return;
    }
    LevelPanelServices::HideHeader();
    // A level that has ended must not be set running again by a popup that closes late.
    if (!GameFlags::isEndGame)
        if (BoostController* controller = BoostController::instance.Get()) controller->ResuneGame();
    if (PopUpAnimation* animation = popUp.Get()) {
        animation->ClosePopUp(true);
        return;
    }
    // Without an animation to release it on close, the level's copy is released here.
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void LevelInfoPurchase::RegisterPrefab() {
    // Registers a builder, not an object, so nothing is made until the address is asked for; this
    // has to run before that.
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(UIGameManager::PurchaseBoosterAddress, [] { return Build(true); });
}

std::unique_ptr<engine::GameObject> LevelInfoPurchase::Build(bool loadByAddress) {
    PopUpShell shell = PopUpShell::Build("PurchaseBooster", "", {860, 900});
    shell.animation->isLoadByAddressable = loadByAddress;
    // Above the pre-level popup that opens it on the home screen.
    shell.root->GetComponent<engine::Canvas>()->SetSortingOrder(5);
    engine::GameObject& root = *shell.root;
    auto& popup = root.AddComponent<LevelInfoPurchase>();
    engine::Transform& body = shell.body->GetTransform();
    popup.mainPopup = shell.body->GetGameObject();
    popup.popUp = *shell.animation;
    popup.imgBooster = PopUpShell::Image("ImgBooster", body, UiSprites::Magnet, {0, 200}, {240, 240});
    // Fixed text that has to agree with PackSize.
    PopUpShell::Label("TxtPack", body, "x3", {150, 120}, {160, 90}, 70);
    popup.txtDescription = PopUpShell::Label("TxtDescription", body, "", {0, 20}, {760, 90}, 48);
    engine::Button& buy =
        PopUpShell::PillButton("BtnBuy", body, UiSprites::ButtonGreen, "", {-190, -200}, {340, 150});
    popup.txtPrice = PopUpShell::Label("TxtPrice", buy.GetTransform(), "", {-30, 4}, {200, 100}, 60);
    PopUpShell::Image("Coin", buy.GetTransform(), UiSprites::Coin, {100, 4}, {76, 76});
    engine::Button& watch =
        PopUpShell::PillButton("BtnWatchAds", body, UiSprites::ButtonBlue, "", {190, -200}, {340, 150});
    popup.txtWatchAds = PopUpShell::Label("TxtWatchAds", watch.GetTransform(), "", {0, 14}, {320, 70}, 36);
    popup.txtProgress = PopUpShell::Label("TxtProgress", watch.GetTransform(), "", {0, -36}, {200, 60}, 38);
    popup.btnBuy = buy;
    popup.btnWatchAds = watch;
    popup.btnClose = *shell.close;
    engine::Ref<LevelInfoPurchase> self(popup);
    (void)buy.OnClick().Add([self] {
        if (self) self->BuyClick();
    });
    (void)watch.OnClick().Add([self] {
        if (self) self->WatchAdClick();
    });
    (void)shell.close->OnClick().Add([self] {
        if (self) self->CloseClick();
    });
    // The root is a member of a local, which C++ does not move implicitly, so the unique_ptr needs
    // the explicit move.
    return std::move(shell.root);
}
