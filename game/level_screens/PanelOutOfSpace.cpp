/*
 * Runs the offer made when the bar has no space left. The free, coin and advert taps each lead to
 * DoClearBar, which clears the bar and lets the level go on, while Close gives the level up and
 * asks for the failed end screen. The four ways out share isDone: once DoClearBar or Close has set
 * it, further taps do nothing. Show fills in the price and reports the offer, and RegisterPrefab
 * builds the panel and connects its buttons.
 */
#include "game/level_screens/PanelOutOfSpace.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/Awaitables.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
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

void PanelOutOfSpace::Awake() {
    // Only an empty slot is filled, so a second panel does not replace one that instance still
    // refers to.
    if (!instance) instance = this;
}

void PanelOutOfSpace::Show() {
    LevelPanelServices::PauseMusic();
    LevelPanelServices::ShowHeader();
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_popup_out_of_space).Forget();
    if (UIGameManager* hud = UIGameManager::instance.Get())
        if (hud->timePack) hud->timePack->HideWarning();
    const GameManager* session = GameManager::instance.Get();
    // The fallback of 100 has to match the one in ClearBarClick, or the price shown and the price
    // charged would differ when there is no GameManager.
    ShowPrice(kFirstUseKey, session ? session->costOutOfSpace : 100);
    LogEventTracking::normal_out_of_space();
    LevelPanelServices::ReportAdPrompt(TrackingPlacement::normal_clear_space);
}

void PanelOutOfSpace::FreeClick() {
    // DoClearBar writes the key whichever way was taken, so paying or watching an advert first
    // also uses up the free clear.
    if (isDone || engine::Prefs::HasKey(kFirstUseKey)) return;
    DoClearBar().Forget();
}

void PanelOutOfSpace::ClearBarClick() {
    if (isDone) return;
    const GameManager* session = GameManager::instance.Get();
    const int cost = session ? session->costOutOfSpace : 100;
    if (Configs::Coin < cost) {
        // Nothing is spent; the offer stays for when the player has the coins.
        LevelPanelServices::ReportShopOpenForCoins(EventShopAction::not_enough_coin_extra_space_normal,
                                                   TrackingPlacement::not_enough_coin_extra_space_normal);
        if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowShop().Forget();
        return;
    }
    LevelPanelServices::ReportCoinsSpent(cost, TrackingPlacement::normal_clear_space);
    HeaderUIManager::AddCoin(-cost, 0.5f);
    DoClearBar().Forget();
}

void PanelOutOfSpace::WatchAdsClick() {
    if (isDone) return;
    engine::Ref<PanelOutOfSpace> self(this);
    // isDone is not set before the advert, so the offer stays open if the callback never runs. The
    // callback may come late, so it checks again that the panel exists and that no other way out
    // was taken meanwhile.
    LevelPanelServices::ShowRewarded(TrackingPlacement::normal_clear_space, [self] {
        if (self && !self->isDone) self->DoClearBar().Forget();
    });
}

engine::Task<void> PanelOutOfSpace::DoClearBar() {
    isDone = true;
    engine::Ref<PanelOutOfSpace> self(this);
    if (!engine::Prefs::HasKey(kFirstUseKey)) engine::Prefs::SetInt(kFirstUseKey, 1);
    if (main) main->SetActive(false);
    // Raised only after ClearBarClick has read its cost: a use at 100 is charged 100 and makes the
    // next one 200. Free and advert uses raise it too.
    if (GameManager* session = GameManager::instance.Get()) session->costOutOfSpace += 100;
    if (UnderBoxController* bar = UnderBoxController::instance.Get()) bar->ClearBar();
    GameFlags::isPauseGame = false;
    co_await engine::Delay(100);
    LevelPanelServices::HideHeader();
    LevelPanelServices::ResumeMusic();
    // The panel may be gone after the wait, so it is reached only through self; the header and
    // music are put back either way.
    if (self) self->DestroyInstance();
}

void PanelOutOfSpace::Close() {
    if (isDone) return;
    if (!WarningAnswersClose()) return;
    isDone = true;
    engine::Ref<PanelOutOfSpace> self(this);
    // The end screen does not depend on self: the level still ends as failed if the panel
    // disappears during the advert.
    LevelPanelServices::ShowInterstitial(TrackingPlacement::out_of_space_close, [self] {
        if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowEndGame(EndGameType::Failed);
        if (self) self->DestroyInstance();
    });
}

void PanelOutOfSpace::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(PanelEndGame::PanelAddress("pnOutOfSpace"), [] {
        PopUpShell shell = PopUpShell::Build("pnOutOfSpace", Zorv("out_of_space"), {900, 760});
        auto& panel = shell.root->AddComponent<PanelOutOfSpace>();
        Buttons b = panel.BuildBody(shell, Zorv("out_of_space_message"), Zorv("clear_bar"));
        engine::Ref<PanelOutOfSpace> self(panel);
        auto bind = [self](engine::Button* button, void (PanelOutOfSpace::*click)()) {
            (void)button->OnClick().Add([self, click] {
                if (self) (self.Get()->*click)();
            });
        };
        bind(b.freeButton, &PanelOutOfSpace::FreeClick);
        bind(b.payButton, &PanelOutOfSpace::ClearBarClick);
        bind(b.watchButton, &PanelOutOfSpace::WatchAdsClick);
        bind(b.closeButton, &PanelOutOfSpace::Close);
        bind(b.warningCloseButton, &PanelOutOfSpace::Close);
        // root is a member of shell, not a local variable, so a plain return would try to copy it.
        return std::move(shell.root);
    });
}
