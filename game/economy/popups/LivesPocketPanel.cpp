/*
 * Shows how many lives the player has and offers ways to get another: coins, a rewarded advert or
 * the daily free lives. LifeManager holds the count; its events, hooked up while the panel is
 * enabled, go through LifeChange and CheckStatus to refresh the texts and choose between the offer
 * and the full-pocket label. AddLife and WatchAds both ask RefusedWithNotice first, and a refusal
 * is explained by the bubble that ShowPopupNoti runs. RegisterPrefab builds the object tree in
 * code and wires its buttons to these methods.
 */
#include "game/economy/popups/LivesPocketPanel.h"

#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/LifePack.h"
#include "game/economy/popups/FreeLivePopUpController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_Ad_Reward_Prompt.h"
#include "game/services/EventData_ShopOpen.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"

namespace {
std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}
void SetActive(engine::GameObject* g, bool active) {
    if (g) g->SetActive(active);
}
}  // namespace

// Tells the two settings of the panel apart by the active scene's name. Without a scene manager
// the answer is false, so the panel behaves as it does during play.
bool LivesPocketPanel::OnHomeScreen() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    return scenes && scenes->GetActiveScene().GetName() == "Menu";
}

void LivesPocketPanel::OnEnable() {
    if (LifeManager* lives = LifeManager::Instance.Get()) {
        // These handlers capture a bare this, so the handles must be kept and removed in
        // OnDisable, or a later event would call into a panel that is gone. The number n is
        // displayed as the count itself, not added to the one on screen.
        increased = lives->OnEnergyIncreased.Add([this](int n) { LifeChange(n); });
        decreased = lives->OnEnergyDecreased.Add([this](int n) { LifeChange(n); });
        // The end of limitless time brings no new count, so just the status part is redone.
        ended = lives->OnEndLimitlessTime.Add([this] { CheckStatus(); });
    }
    if (HeaderUIManager* header = HeaderUIManager::Instance()) {
        if (OnHomeScreen())
            header->HightLightShop();
        else
            header->Show();
    }
}

void LivesPocketPanel::OnDisable() {
    if (LifeManager* lives = LifeManager::Instance.Get()) {
        lives->OnEnergyIncreased.Remove(increased);
        lives->OnEnergyDecreased.Remove(decreased);
        lives->OnEndLimitlessTime.Remove(ended);
    }
    // Undoes the highlight OnEnable put on the shop. Both test the scene anew and keep no flag of
    // which branch was taken.
    if (OnHomeScreen())
        if (HeaderUIManager* header = HeaderUIManager::Instance()) header->UnHightLightShop();
}

void LivesPocketPanel::Start() {
    // The events report changes only, so the first count has to be read here, or the label would
    // stay empty until a life is gained or lost.
    if (LifeManager* lives = LifeManager::Instance.Get()) LifeChange(lives->currentEnergy);
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->SetSortingLayerName("PopUp");
        canvas->SetSortingOrder(11);
        if (!OnHomeScreen()) canvas->SetPlaneDistance(9);
    }
    EventData_Ad_Reward_Prompt prompt;
    prompt.Placement = TrackingPlacement::more_life;
    LogEventTracking::TrackEvent_ad_reward_prompt(prompt);
}

void LivesPocketPanel::LifeChange(int life) {
    if (engine::Text* t = txtCurrentLife.Get()) t->SetText(std::to_string(life));
    CheckStatus();
}

// Picks the texts and parts for one of two states. Limitless time wins over the count and returns
// early; otherwise the count decides between out of lives, available and full. It can be called at
// any moment, as it reads everything afresh from LifeManager.
void LivesPocketPanel::CheckStatus() {
    LifeManager* lives = LifeManager::Instance.Get();
    if (!lives) return;
    engine::Text* status = txtLifeStatus.Get();
    engine::Text* timerLabel = txtTimeToNextLife.Get();
    if (lives->currentLimitlessEnergyTime() > 0) {
        if (status) status->SetText(Zorv("infinite_lives"));
        if (timerLabel) timerLabel->SetText(Zorv("ending_time"));
        SetActive(txtYourPocketFull.Get(), false);
        // The count label is a child of the heart in the template, so it disappears together with
        // it.
        SetActive(imgHeart.Get(), false);
        return;
    }
    // Needed on the way back from limitless time, whose branch hid the heart.
    SetActive(imgHeart.Get(), true);
    if (timerLabel) timerLabel->SetText(Zorv("time_to_next_life"));
    if (status) status->SetText(Zorv(lives->currentEnergy <= 0 ? "out_of_live" : "available_lives"));
    // The full label and the offer take nearly the same place in the template, at heights -210 and
    // -220, so exactly one of them is shown here. If maxLife were 5, 4 lives would show the offer
    // and 5 or more the label.
    const bool full = lives->currentEnergy >= Configs::maxLife;
    SetActive(txtYourPocketFull.Get(), full);
    SetActive(lifePack.Get(), !full);
}

// A missing LifeManager also refuses, though without a notice. AddLife relies on this: after a
// false it uses LifeManager::Instance without testing it again.
bool LivesPocketPanel::RefusedWithNotice() {
    LifeManager* lives = LifeManager::Instance.Get();
    if (!lives) return true;
    // Tested before limitless time, so a player with both a full pocket and limitless time is told
    // about the pocket.
    if (lives->currentEnergy >= Configs::maxLife) {
        ShowPopupNoti(Zorv("your_pocket_is_full")).Forget();
        return true;
    }
    if (lives->currentLimitlessEnergyTime() > 0) {
        ShowPopupNoti(Zorv("you_have_infinite_lives")).Forget();
        return true;
    }
    return false;
}

void LivesPocketPanel::AddLife() {
    if (RefusedWithNotice()) return;
    // Exactly 30 coins are enough; 29 lead to the shop.
    if (Configs::Coin < kLifePrice) {
        // Never spends: the shop is where coins come from.
        if (OnHomeScreen()) {
            // On the home screen the panel closes before the shop opens, and the reason for
            // opening is stored in Configs before openShop runs. Elsewhere the panel stays open
            // and no reason is set.
            CloseClick();
            Configs::actionOpenShop = EventShopAction::not_enough_coin_buy_life_home;
            EventData_ShopOpen open;
            // LevelIndex counts from 0 and the event from 1: index 0 is reported as level 1.
            open.Level = Configs::LevelIndex + 1;
            open.NumLives = LifeManager::Instance->currentEnergy;
            open.SetAction(EventShopAction::not_enough_coin_buy_life_home);
            LogEventTracking::TrackEvent_ShopOpen(open);
        }
        if (HeaderUIManager::openShop) HeaderUIManager::openShop();
        return;
    }
    {
        // The life and its price are kept together or not at all.
        engine::PrefsBatch purchase;
        LifeManager::Instance->AddEnergy(1);
        HeaderUIManager::AddCoin(-kLifePrice, 0.5f);
        purchase.Commit();
    }
    // Recorded after the commit, so that no spending is reported for a purchase that was not kept.
    // The amount is the positive 30, while AddCoin was given -30.
    EventData_SourceSink sink;
    sink.Amount = kLifePrice;
    sink.Placement = TrackingPlacement::more_life;
    LogEventTracking::TrackEvent_sink(sink);
    CloseClick();
}

void LivesPocketPanel::WatchAds() {
    if (RefusedWithNotice()) return;
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads || !IronSourceController::RewardAdAvailable(TrackingPlacement::more_life)) {
        ShowPopupNoti(Zorv("no_ads_available")).Forget();
        return;
    }
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::more_life;
    record.Ad_format = ad_format::Rewarded_value;
    engine::Ref<LivesPocketPanel> self(this);
    ads->ShowReward(record, [self] {
        // The life is added outside the test of self: a player who has watched the advert gets it
        // even if the panel was destroyed meanwhile. Only the closing needs the panel.
        if (LifeManager* lives = LifeManager::Instance.Get()) lives->AddEnergy(1);
        if (self) self->CloseClick();
    });
}

// Raises the bubble while it fades, waits for the move to finish, then puts it back for the next
// notice. The text is taken by value, so the coroutine keeps its own copy.
engine::Task<void> LivesPocketPanel::ShowPopupNoti(std::string text) {
    engine::CanvasGroup* bubble = cvgPopupNoti.Get();
    if (isShowing || !bubble) co_return;
    isShowing = true;
    engine::Transform& t = bubble->GetTransform();
    // The label is found by position: it must remain the bubble's first child, as RegisterPrefab
    // builds it.
    if (t.GetChildCount() > 0)
        if (auto* label = t.GetChild(0).GetGameObject().GetComponent<engine::Text>()) label->SetText(text);
    bubble->GetGameObject().SetActive(true);
    // The fade starts after 0.5 s and lasts 0.25 s, so it ends together with the 0.75 s rise from
    // -100 to 68.
    engine::UiTweens::Fade(*bubble, 0, 0.25f).SetDelay(0.5f);
    engine::Task<> moved = engine::Tweens::LocalMoveY(t, 68, 0.75f).AwaitCompletion();
    engine::Ref<LivesPocketPanel> self(this);
    // Taken before the wait, so that a disabling of the panel during the move shows up in this
    // token afterwards.
    const engine::CancellationToken token = GetDisableCancellationToken();
    co_await moved;
    // A popup going away leaves its bubble as it is.
    if (!self || token.IsCancellationRequested() || !cvgPopupNoti) co_return;
    // Hidden first, then restored, so the bubble does not flash at full opacity. The height -100
    // is the one the template gives it, from which the next notice rises.
    bubble->GetGameObject().SetActive(false);
    bubble->SetAlpha(1);
    t.SetLocalPosition({0, -100, 0});
    isShowing = false;
}

void LivesPocketPanel::CloseClick() {
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

// The flag is held until the free-lives popup has finished opening, so repeated taps start one
// opening. The panel itself stays open underneath.
engine::Task<void> LivesPocketPanel::ShowFreeLivePopUp() {
    if (isShowFreeLivePopUp) co_return;
    isShowFreeLivePopUp = true;
    engine::Ref<LivesPocketPanel> self(this);
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->HightLightLive();
    if (UiManager* ui = UiManager::instance.Get()) {
        engine::Task<> opening = ui->ShowFreeLivePopUp();
        co_await opening;
    }
    // The panel may have been destroyed during the wait, so the flag is reached through the Ref.
    if (self) self->isShowFreeLivePopUp = false;
}

// --- the template ------------------------------------------------------------------------------------------

void LivesPocketPanel::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("LivesPocketPanel", Zorv("lives"), {860, 1000});
        engine::GameObject& root = *shell.root;
        auto& panel = root.AddComponent<LivesPocketPanel>();
        panel.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();

        engine::UiImage& heart = PopUpShell::Image("ImgHeart", body, UiSprites::Heart, {0, 230}, {260, 260});
        panel.imgHeart = heart.GetGameObject();
        panel.txtCurrentLife =
            PopUpShell::Label("TxtCurrentLife", heart.GetTransform(), "", {0, 6}, {200, 160}, 110);
        const engine::Color ink{0.45f, 0.24f, 0.12f};
        panel.txtLifeStatus = PopUpShell::Label("TxtLifeStatus", body, "", {0, 60}, {760, 90}, 58, ink);
        panel.txtTimeToNextLife =
            PopUpShell::Label("TxtTimeToNextLife", body, "", {0, -20}, {700, 70}, 44, ink);
        engine::Text& timer = PopUpShell::Label("TxtTimer", body, "", {0, -90}, {600, 80}, 60);
        // The popup's own timer is a lives widget with only its timer text.
        auto& clock = timer.GetGameObject().AddComponent<LifePack>();
        clock.txtLifeTime = timer;

        engine::Text& full = PopUpShell::Label("TxtYourPocketFull", body, Zorv("your_pocket_is_full"),
                                               {0, -210}, {760, 80}, 52, ink);
        panel.txtYourPocketFull = full.GetGameObject();

        engine::RectTransform& offer = PopUpShell::Rect("LifePack", body, {0, -220}, {760, 150});
        panel.lifePack = offer.GetGameObject();
        // The trailing spaces in the label leave room for the coin icon, which is placed
        // separately at the button's right side.
        engine::Button& buy =
            PopUpShell::PillButton("BtnBuy", offer.GetTransform(), UiSprites::ButtonGreen,
                                   "+1  " + std::to_string(kLifePrice) + "    ", {-190, 0}, {340, 140});
        PopUpShell::Image("Coin", buy.GetTransform(), UiSprites::Coin, {112, 4}, {64, 64});
        engine::Button& watch =
            PopUpShell::PillButton("BtnWatch", offer.GetTransform(), UiSprites::ButtonBlue,
                                   "+1 " + Zorv("watch"), {190, 0}, {340, 140});
        engine::Button& freeLives = PopUpShell::PillButton("BtnFreeLives", body, UiSprites::ButtonOrange,
                                                           Zorv("free_lives"), {0, -380}, {480, 140});

        // The badge with today's free lives, on the button's corner.
        engine::UiImage& badge =
            PopUpShell::Image("Badge", freeLives.GetTransform(), UiSprites::Heart, {210, 50}, {90, 90});
        // Sits on the button and not on the badge: the badge is hidden when no free lives are
        // left, and a component on it would be disabled along with it and could not bring it back.
        auto& count = freeLives.GetGameObject().AddComponent<CountFreeLiveTextController>();
        count.txtTotalFreeLive =
            PopUpShell::Label("TxtTotalFreeLive", badge.GetTransform(), "", {0, 4}, {80, 70}, 44);

        engine::RectTransform& bubbleRect = PopUpShell::Rect("PopupNoti", body, {0, -100}, {720, 110});
        UiSprites::Apply(bubbleRect.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
        PopUpShell::Label("Text", bubbleRect.GetTransform(), "", {0, 4}, {680, 90}, 46);
        panel.cvgPopupNoti = bubbleRect.GetGameObject().AddComponent<engine::CanvasGroup>();
        // Starts inactive; ShowPopupNoti activates it for the length of a notice.
        bubbleRect.GetGameObject().SetActive(false);

        // The click handlers share this Ref and test it, so a click that outlives the panel does
        // nothing.
        engine::Ref<LivesPocketPanel> self(panel);
        (void)buy.OnClick().Add([self] {
            if (self) self->AddLife();
        });
        (void)watch.OnClick().Add([self] {
            if (self) self->WatchAds();
        });
        (void)freeLives.OnClick().Add([self] {
            if (self) self->ShowFreeLivePopUp().Forget();
        });
        (void)shell.close->OnClick().Add([self] {
            if (self) self->CloseClick();
        });
        (void)shell.backdrop->OnClick().Add([self] {
            if (self) self->CloseClick();
        });
        return std::move(shell.root);
    });
}
