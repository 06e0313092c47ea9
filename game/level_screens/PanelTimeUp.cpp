/*
 * Runs the offer made when the countdown reaches its end. The free, coin and advert taps each lead
 * to DoAddTime with their own number of seconds, which restarts the countdown and removes the
 * panel. Close first brings up a warning and only a further close ends the level as failed. isDone
 * blocks taps while a way out is under way, and PanelEndGame::isShowingTimeUpPanel is raised by
 * Show and has to be lowered on each path that removes the panel.
 */
#include "game/level_screens/PanelTimeUp.h"

#include "engine/assets/AssetSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/LogEventTracking.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

void PanelTimeUp::Awake() {
    if (!instance) instance = this;
}

void PanelTimeUp::OnDestroy() {
    // Lowers the flag when the panel is destroyed by some other route than its own buttons. Only
    // the panel held in instance may do so, so a spare one does not clear it for the one on show.
    if (instance.Get() == this) PanelEndGame::isShowingTimeUpPanel = false;
}

void PanelTimeUp::Show() {
    PanelEndGame::isShowingTimeUpPanel = true;
    LevelPanelServices::PauseMusic();
    const GameManager* session = GameManager::instance.Get();
    // Uses the same fallback of 200 as KeepPlayingClick, so the price shown is the price charged.
    ShowPrice(kFirstUseKey, session ? session->costTimeUp : 200);
    const UIGameManager* hud = UIGameManager::instance.Get();
    LogEventTracking::normal_out_of_time(TGlobal::ConvertSecondsToMinutes(hud ? hud->GetTimeUsed() : 0));
    LevelPanelServices::ReportAdPrompt(TrackingPlacement::normal_extra_time);
}

void PanelTimeUp::FreeClick() {
    if (isDone || engine::Prefs::HasKey(kFirstUseKey)) return;
    DoAddTime(kFreeSeconds).Forget();
}

void PanelTimeUp::KeepPlayingClick() {
    if (isDone) return;
    const GameManager* session = GameManager::instance.Get();
    const int cost = session ? session->costTimeUp : 200;
    // Having exactly the price is enough: 200 coins at a cost of 200 pass and leave 0. With fewer,
    // nothing is spent, isDone stays false and the offer can still be taken after the shop.
    if (Configs::Coin < cost) {
        LevelPanelServices::ReportShopOpenForCoins(EventShopAction::not_enough_coin_extra_time_normal,
                                                   TrackingPlacement::not_enough_coin_extra_time_normal);
        if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowShop().Forget();
        return;
    }
    // Written straight to the stored count; the header is hidden now and reads it when it shows again.
    Configs::Coin = Configs::Coin - cost;
    LevelPanelServices::ReportCoinsSpent(cost, TrackingPlacement::normal_extra_time);
    DoAddTime(kPaidSeconds).Forget();
}

void PanelTimeUp::WatchAdsClick() {
    if (isDone) return;
    engine::Ref<PanelTimeUp> self(this);
    // isDone stays false during the advert, so the callback checks it again; otherwise time could
    // be added twice if another way out was taken first.
    LevelPanelServices::ShowRewarded(TrackingPlacement::normal_extra_time, [self] {
        if (self && !self->isDone) self->DoAddTime(kAdvertSeconds).Forget();
    });
}

engine::Task<void> PanelTimeUp::DoAddTime(int time) {
    isDone = true;
    if (!engine::Prefs::HasKey(kFirstUseKey)) engine::Prefs::SetInt(kFirstUseKey, 1);
    GameManager* session = GameManager::instance.Get();
    if (session) {
        session->costTimeUp += 100;
        // ExtraTime is empty until the first use and then counts as 0, so a paid 60 followed by an
        // advert's 20 gives 80.
        session->eventData_Match.ExtraTime = session->eventData_Match.ExtraTime.value_or(0) + time;
    }
    GameFlags::isEndGame = false;
    GameFlags::isPauseGame = false;
    if (UIGameManager* hud = UIGameManager::instance.Get()) hud->StartCountdown(time);
    // From here on the coroutine uses only statics, singletons and locals, because the panel is on
    // its way out. Code added below must not touch members, above all after the wait.
    DestroyInstance();
    PanelEndGame::isShowingTimeUpPanel = false;
    const UnderBoxController* bar = UnderBoxController::instance.Get();
    // Without a bar, or with room left in it, play simply goes on. Otherwise the music stays
    // paused, since another offer comes next.
    if (!bar || !bar->CheckFullSlot()) {
        LevelPanelServices::ResumeMusic();
        co_return;
    }
    // The bar filled up while the time ran out: its offer follows at once.
    GameFlags::isPauseGame = true;
    co_await engine::Delay(200);
    if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowEndGame(EndGameType::OutSpace);
}

void PanelTimeUp::Close() {
    if (isDone) return;
    // Three cases follow: a warning that is active but not yet showing swallows the tap, a hidden
    // one is started after an advert, and one already showing, or no warning at all, lets the
    // close end the level.
    YouWillLosePopup* warning = youWillLosePopup.Get();
    // A close while the warning still appears does nothing, and shows no advert either.
    if (warning && warning->GetGameObject().IsActiveSelf() && !warning->isShowing) return;
    if (warning && !warning->isShowing) {
        isDone = true;
        engine::Ref<PanelTimeUp> self(this);
        LevelPanelServices::ShowInterstitial(TrackingPlacement::time_out_close, [self] {
            if (!self) return;
            // isDone was set only to block taps during the advert. It is lowered again so that the
            // player can still take the offer or close for good from the warning.
            self->isDone = false;
            self->StartWarning();
        });
        return;
    }
    isDone = true;
    engine::Ref<PanelTimeUp> self(this);
    LevelPanelServices::ShowInterstitial(TrackingPlacement::time_out_close, [self] {
        PanelEndGame::isShowingTimeUpPanel = false;
        // Runs whether or not the panel still exists, so the level cannot be left without its end
        // screen once the callback comes.
        if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowEndGame(EndGameType::Failed);
        if (self) self->DestroyInstance();
    });
}

void PanelTimeUp::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(PanelEndGame::PanelAddress("pnTimeUp"), [] {
        PopUpShell shell = PopUpShell::Build("pnTimeUp", Zorv("time_up"), {900, 760});
        auto& panel = shell.root->AddComponent<PanelTimeUp>();
        // The label is built from kPaidSeconds, so it reads +60s and follows the constant that
        // KeepPlayingClick grants.
        Buttons b = panel.BuildBody(shell, Zorv("time_up_message"), "+" + std::to_string(kPaidSeconds) + "s");
        engine::Ref<PanelTimeUp> self(panel);
        auto bind = [self](engine::Button* button, void (PanelTimeUp::*click)()) {
            (void)button->OnClick().Add([self, click] {
                // The inner parentheses are needed because a call binds tighter than ->*.
                if (self) (self.Get()->*click)();
            });
        };
        bind(b.freeButton, &PanelTimeUp::FreeClick);
        bind(b.payButton, &PanelTimeUp::KeepPlayingClick);
        bind(b.watchButton, &PanelTimeUp::WatchAdsClick);
        bind(b.closeButton, &PanelTimeUp::Close);
        bind(b.warningCloseButton, &PanelTimeUp::Close);
        return std::move(shell.root);
    });
}
